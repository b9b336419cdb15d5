// What the control's window raises to its host: mouse events in the unit
// of ScaleMode, keys, clicks, automatic and manual drags through the host's
// drag, drops on the window; and the groups and unit conversions of the
// recording.
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "common/binary_io.h"
#include "lumaret_fixture.h"

using namespace platform::com;

namespace {

// One event as the control passed it: its id and a copy of the arguments, so numbers can still be
// compared after the control's own list is gone.
struct Raised {
  int id;
  std::vector<Variant> args;
};

// Drives the control's window with synthetic Qt events and logs in raised what comes back. A test
// can also play the host by setting onEvent, or stand in for the platform's drag loop with
// SetDragRunner.
class LumaretEvents : public LumaretFixture {
 protected:
  void SetUp() override {
    LumaretFixture::SetUp();
    cookie = Advise(control.get(), [this](int id, std::vector<Variant>& args) {
      // Recorded before onEvent runs, so raised holds the values the control sent, not the ones a
      // handler writes back. The drop test relies on this: its handler sets the effect to Move,
      // yet the log still shows Copy | Move.
      raised.push_back({id, args});
      if (onEvent) onEvent(id, args);
    });
  }
  // The drag runners capture locals of the test body by reference, and those are gone by now, so
  // the runner is reset. The sink goes too, because raised and onEvent are destroyed before the
  // base class's control.
  void TearDown() override {
    SetDragRunner(nullptr);
    Unadvise(control.get(), cookie);
  }

  // held is the button state after the event, as Qt defines it: a press includes its own button, a
  // release leaves it out. sendEvent delivers at once, so raised is complete on return.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), window->mapToGlobal(QPointF(at)), button, held, mods);
    QApplication::sendEvent(window, &e);
  }
  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent e(type, key, mods, text);
    QApplication::sendEvent(window, &e);
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const Raised& r : raised) ids.push_back(r.id);
    return ids;
  }
  // First event with this id, or null. The pointer goes into raised, so it must be used before
  // another event is raised or the list is cleared.
  const Raised* Find(int id) const {
    for (const Raised& r : raised)
      if (r.id == id) return &r;
    return nullptr;
  }
  // A complete recording of one line; the drag tests need it as the finished picture.
  void Picture() {
    Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f});
    Call(DispId::DrawLine, {0.0f, 0.0f, 400.0f, 200.0f});
    Call(DispId::EndDraw, {});
  }

  std::vector<Raised> raised;
  // The host's handler. It gets the control's own argument list, so assigning to args[1] answers
  // the event.
  std::function<void(int, std::vector<Variant>&)> onEvent;
  int cookie = 0;
};

// A null event gives an empty list, so a missing event fails the comparison instead of crashing
// the test.
std::vector<double> Numbers(const Raised* r) {
  std::vector<double> v;
  if (r)
    for (const Variant& a : r->args) v.push_back(a.toDouble());
  return v;
}

}  // namespace

TEST_F(LumaretEvents, MouseEventsCarryButtonShiftAndPositionInTheWindowsUnit) {
  Mouse(QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  Mouse(QEvent::MouseMove, {30, 40}, Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::ControlModifier);
  Mouse(QEvent::MouseButtonRelease, {30, 40}, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
  EXPECT_EQ(Ids(), (std::vector<int>{EventId::MouseDown, EventId::MouseMove, EventId::MouseUp, EventId::Click}));
  // Arguments are button, shift state, x and y. A press or release names the one button that
  // changed, while a move carries the sum of those held: left 1 + right 2 = 3. Shift counts 1,
  // Control 2, Alt 4.
  EXPECT_EQ(Numbers(&raised[0]), (std::vector<double>{1, 1, 10, 20}));
  EXPECT_EQ(Numbers(&raised[1]), (std::vector<double>{3, 2, 30, 40}));
  EXPECT_EQ(Numbers(&raised[2]), (std::vector<double>{1, 4, 30, 40}));
  EXPECT_TRUE(raised[3].args.empty());

  // Twips, then millimetres, at 96 pixels per inch; the right button clicks nothing.
  ASSERT_EQ(window->logicalDpiX(), 96);
  raised.clear();
  Put(DispId::ScaleMode, 1);
  Mouse(QEvent::MouseButtonPress, {10, 20}, Qt::RightButton, Qt::RightButton);
  // Changed between press and release to show that each event converts with the mode in force when
  // it is raised.
  Put(DispId::ScaleMode, 6);
  Mouse(QEvent::MouseButtonRelease, {96, 48}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(Ids(), (std::vector<int>{EventId::MouseDown, EventId::MouseUp}));
  EXPECT_EQ(Numbers(&raised[0]), (std::vector<double>{2, 0, 150, 300}));
  EXPECT_NEAR(raised[1].args[2].toDouble(), 25.4, 1e-4);
  EXPECT_NEAR(raised[1].args[3].toDouble(), 12.7, 1e-4);

  // A double click: the second press raises DblClick alone, its release no Click.
  raised.clear();
  Put(DispId::ScaleMode, 3);
  Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  // Qt sends this in place of a second MouseButtonPress, so no ordinary press precedes it and no
  // second MouseDown is expected.
  Mouse(QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Ids(), (std::vector<int>{EventId::MouseDown, EventId::MouseUp, EventId::Click, EventId::DblClick,
                                     EventId::MouseUp}));
}

TEST_F(LumaretEvents, KeysRaiseDownPressAndUpWithTheirCodes) {
  Key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
  Key(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, "A");
  Key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  // A key without text raises KeyDown alone; KeyPress needs a character.
  Key(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier, "");
  Key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("あ"));
  // Must stop the test on a mismatch, since the checks below index up to raised[7].
  ASSERT_EQ(Ids(), (std::vector<int>{EventId::KeyDown, EventId::KeyPress, EventId::KeyUp, EventId::KeyDown,
                                     EventId::KeyPress, EventId::KeyDown, EventId::KeyDown, EventId::KeyPress}));
  EXPECT_EQ(Numbers(&raised[0]), (std::vector<double>{65, 1}));
  // KeyPress carries the character only, without the shift state that KeyDown and KeyUp add.
  EXPECT_EQ(Numbers(&raised[1]), (std::vector<double>{65}));
  EXPECT_EQ(Numbers(&raised[2]), (std::vector<double>{65, 1}));
  EXPECT_EQ(Numbers(&raised[4]), (std::vector<double>{13}));
  EXPECT_EQ(Numbers(&raised[5]), (std::vector<double>{36, 2}));
  // A double-byte character comes as its two CP932 bytes, 82 A0.
  EXPECT_EQ(Numbers(&raised[7]), (std::vector<double>{std::int16_t(0x82A0)}));
}

TEST_F(LumaretEvents, AnAutomaticDragStartsOnTheFirstMoveAfterAPressWithAPicture) {
  struct Run {
    QStringList formats;
    QByteArray emf;
    int allowed;
  };
  std::vector<Run> runs;
  // Stands in for the blocking drag loop. The runner owns data and must delete it, so formats and
  // bytes are copied out first. Calling feedback raises OLEGiveFeedback, and the returned effect
  // becomes the argument of OLECompleteDrag.
  SetDragRunner([&](QWidget* source, QMimeData* data, int allowed, const DragFeedback& feedback) {
    EXPECT_EQ(source, window);
    runs.push_back({data->formats(), data->data("image/x-emf"), allowed});
    feedback(DropEffect::Copy);
    delete data;
    return int(DropEffect::Copy);
  });
  auto pressAndMove = [&] {
    Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {9, 9}, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {19, 19}, Qt::NoButton, Qt::LeftButton);  // no second drag
    Mouse(QEvent::MouseButtonRelease, {19, 19}, Qt::LeftButton, Qt::NoButton);
  };
  // Manual mode, or no picture yet, or a release before any move: no drag.
  pressAndMove();
  Put(DispId::OLEDragMode, 1);
  pressAndMove();
  Picture();
  Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  Mouse(QEvent::MouseMove, {9, 9}, Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(runs.empty());
  EXPECT_FALSE(Find(EventId::OLEStartDrag));

  raised.clear();
  pressAndMove();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].allowed, DropEffect::Copy);
  EXPECT_TRUE(runs[0].formats.contains("image/x-emf"));
  EXPECT_TRUE(metafile::IsValidEmf(runs[0].emf));
  EXPECT_EQ(runs[0].emf, Saved());
  // The drag runs inside the handling of the first move, so its three events come before that
  // move's own MouseMove. The second move raises only MouseMove.
  EXPECT_EQ(Ids(), (std::vector<int>{EventId::MouseDown, EventId::OLEStartDrag, EventId::OLEGiveFeedback,
                                     EventId::OLECompleteDrag, EventId::MouseMove, EventId::MouseMove,
                                     EventId::MouseUp, EventId::Click}));
  const Raised* start = Find(EventId::OLEStartDrag);
  auto* data = Query<DataObject>(start->args[0].toObject().get());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Formats(), std::vector<int>{ClipFormat::EnhMetafile});
  EXPECT_EQ(start->args[1].toInt(), DropEffect::Copy);
  EXPECT_EQ(Numbers(Find(EventId::OLECompleteDrag)), std::vector<double>{1});
  EXPECT_EQ(Numbers(Find(EventId::OLEGiveFeedback)), (std::vector<double>{1, -1}));
}

TEST_F(LumaretEvents, AManualDragCarriesWhatTheHostPutsAndAsksForDataLate) {
  QByteArray delivered;
  SetDragRunner([&](QWidget*, QMimeData* data, int allowed, const DragFeedback&) {
    EXPECT_EQ(allowed, DropEffect::Copy | DropEffect::Move);
    EXPECT_TRUE(data->formats().contains("text/plain"));
    // Reading the text raises OLESetData while the runner is still active; the handler below
    // supplies the string before text() returns.
    delivered = data->text().toUtf8();  // the target reads it: the host is asked now
    delete data;
    return int(DropEffect::Move);
  });
  onEvent = [](int id, std::vector<Variant>& args) {
    auto* data = Query<DataObject>(args[0].toObject().get());
    if (id == EventId::OLEStartDrag) {
      CallMethod(data, DataObjectDispId::SetData, {Variant(), ClipFormat::Text});  // offered, not given
      // Written back through the argument list, this becomes the allowed value the runner
      // receives.
      args[1] = DropEffect::Copy | DropEffect::Move;
    }
    if (id == EventId::OLESetData && args[1].toInt() == ClipFormat::Text)
      CallMethod(data, DataObjectDispId::SetData, {QString::fromUtf8("図面"), ClipFormat::Text});
  };
  ASSERT_FALSE(Call(DispId::OLEDrag, {}));
  EXPECT_EQ(delivered, QString::fromUtf8("図面").toUtf8());
  EXPECT_EQ(Ids(), (std::vector<int>{EventId::OLEStartDrag, EventId::OLESetData, EventId::OLECompleteDrag}));
  EXPECT_EQ(Numbers(Find(EventId::OLECompleteDrag)), std::vector<double>{2});
  // With OLEDragMode manual and no handler the event passes on what it got;
  // with nothing to carry there is no drag, and it completes with none.
  onEvent = nullptr;
  raised.clear();
  bool ran = false;
  // The comma expression deletes the data, notes the call and returns 0, no effect.
  SetDragRunner([&](QWidget*, QMimeData* data, int, const DragFeedback&) { return delete data, ran = true, 0; });
  // A picture exists, yet the data object below stays empty: in manual mode the control does not
  // offer it by itself.
  Picture();
  ASSERT_FALSE(Call(DispId::OLEDrag, {}));
  EXPECT_FALSE(ran);
  auto* data = Query<DataObject>(Find(EventId::OLEStartDrag)->args[0].toObject().get());
  EXPECT_TRUE(data->Formats().empty());
  EXPECT_EQ(Find(EventId::OLEStartDrag)->args[1].toInt(), 0);
  EXPECT_EQ(Numbers(Find(EventId::OLECompleteDrag)), std::vector<double>{0});
}

TEST_F(LumaretEvents, DropsReachTheHostOnlyInManualDropMode) {
  QMimeData mime;
  mime.setText("dropped");
  // Returns the action the window accepted, or IgnoreAction if it refused. Only the enter event
  // holds Shift, which shows up as the 1 in the shift argument below.
  auto drag = [&](QEvent::Type type, QPoint at) {
    if (type == QEvent::DragEnter) {
      QDragEnterEvent e(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
      QApplication::sendEvent(window, &e);
      return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    }
    QDropEvent e(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &e);
    return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
  };
  EXPECT_FALSE(window->acceptDrops());
  drag(QEvent::DragEnter, {5, 5});
  EXPECT_TRUE(raised.empty());

  Put(DispId::OLEDropMode, 1);
  EXPECT_TRUE(window->acceptDrops());
  QString seen;
  onEvent = [&](int id, std::vector<Variant>& args) {
    auto* data = Query<DataObject>(args[0].toObject().get());
    seen = CallMethod(data, DataObjectDispId::GetData, {ClipFormat::Text}).toString();
    // Only OLEDragOver is answered; OLEDragDrop keeps the effect it came with, and the drop below
    // ends as a copy.
    if (id == EventId::OLEDragOver) args[1] = DropEffect::Move;  // the host takes a move only
  };
  EXPECT_EQ(drag(QEvent::DragEnter, {30, 40}), Qt::MoveAction);
  EXPECT_EQ(seen, "dropped");
  const Raised* over = Find(EventId::OLEDragOver);
  ASSERT_TRUE(over);
  ASSERT_EQ(over->args.size(), 7u);
  EXPECT_EQ(over->args[1].toInt(), DropEffect::Copy | DropEffect::Move);  // what the source allows
  // After data and effect come button, shift, x, y and a state, 0 on entering. OLEDragDrop has no
  // state, hence its six arguments.
  EXPECT_EQ((std::vector<double>{over->args[2].toDouble(), over->args[3].toDouble(), over->args[4].toDouble(),
                                 over->args[5].toDouble(), over->args[6].toDouble()}),
            (std::vector<double>{1, 1, 30, 40, 0}));
  EXPECT_EQ(drag(QEvent::Drop, {31, 41}), Qt::CopyAction);
  const Raised* dropped = Find(EventId::OLEDragDrop);
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->args.size(), 6u);
  EXPECT_EQ(dropped->args[4].toDouble(), 31);
}

TEST_F(LumaretEvents, GroupsAreCommentsOfTheRecordingAndNothingOutsideIt) {
  EXPECT_FALSE(Call(DispId::BeginGroup, {}));  // not recording: nothing, no error
  Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f});
  EXPECT_FALSE(Call(DispId::BeginGroup, {}));
  Call(DispId::DrawLine, {0.0f, 0.0f, 10.0f, 10.0f});
  EXPECT_FALSE(Call(DispId::EndGroup, {}));
  EXPECT_FALSE(Call(DispId::EndGroup, {}));  // unmatched: written as it comes
  Call(DispId::EndDraw, {});
  const QByteArray emf = Saved();
  const auto doc = metafile::ParseEmf(emf);
  ASSERT_TRUE(doc);
  std::vector<std::vector<std::int32_t>> comments;
  for (const auto& r : doc->records) {
    // 70 is EMR_GDICOMMENT. The 8 bytes skipped below are the record's type and size; the length
    // of the comment's data follows, and the data is read as 32-bit words.
    if (r.type != 70) continue;
    binio::Reader rr(r.bytes);
    rr.Skip(8);
    const std::uint32_t size = rr.U32();
    std::vector<std::int32_t> words;
    for (std::uint32_t i = 0; i < size / 4; ++i) words.push_back(rr.I32());
    comments.push_back(words);
  }
  // Three, not four: the BeginGroup before StartDraw left no record.
  ASSERT_EQ(comments.size(), 3u);
  // The first word is the public comment mark, "GDIC" in file order. 2 begins a group and is
  // followed by its rectangle, here out to the frame's right and bottom, and a description length
  // of 0; 3 ends a group and has no more data.
  EXPECT_EQ(comments[0], (std::vector<std::int32_t>{0x43494447, 2, 0, 0, doc->header.frame.right,
                                                    doc->header.frame.bottom, 0}));
  EXPECT_EQ(comments[1], (std::vector<std::int32_t>{0x43494447, 3}));
  EXPECT_EQ(comments[2], comments[1]);
}

TEST_F(LumaretEvents, ConversionsDivideTheScaleFactorOut) {
  auto number = [&](int id, Variant v) { return Result(id, {v}).toDouble(); };
  // Before any recording the factors are 0.
  for (int id : {DispId::PixelsToX, DispId::PixelsToY, DispId::IsotropicX, DispId::IsotropicY, DispId::PixelsFromX})
    EXPECT_EQ(number(id, 10), 0) << id;
  float factor = 2;
  // The window is 400 by 200, so 100 by 50 units give 4 pixels a unit, doubled by the factor.
  // Conversions take the doubling out again: 10 units are 10 * 8 / 2 = 40 pixels, and 40 pixels
  // are 40 * 2 / 8 = 10 units.
  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 0.0f, 100.0f, 50.0f, factor}));  // 8 pixels a unit
  EXPECT_EQ(number(DispId::PixelsFromX, 10.0f), 40);
  EXPECT_EQ(number(DispId::PixelsToX, 40), 10);
  EXPECT_EQ(number(DispId::PixelsToY, 40), 10);
  EXPECT_EQ(number(DispId::IsotropicX, 10.0f), 10);
  // A text's extent on the window at scale 1, in user units.
  const auto font = Get(DispId::Font).toObject();
  QFont f(GetProperty(font.get(), FontDispId::Name).toString());
  f.setPointSizeF(GetProperty(font.get(), FontDispId::Size).toDouble());
  const QFontMetricsF fm(f, window);
  // The extent is rounded to whole pixels before it is converted, so the expected value must round
  // at the same point: 41.3 pixels count as 41 and give 10.25 units.
  EXPECT_FLOAT_EQ(number(DispId::TextWidth, "Lumaret"), float(std::nearbyint(fm.horizontalAdvance("Lumaret")) * 2 / 8));
  // CR LF counts as one break, so the text has two lines; their height is doubled first and
  // rounded once.
  EXPECT_FLOAT_EQ(number(DispId::TextHeight, "a\r\nb"), float(std::nearbyint(fm.height() * 2) * 2 / 8));
  // y upward: the conversions along y turn negative.
  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 50.0f, 100.0f, 0.0f}));  // 4 pixels a unit, y turned
  EXPECT_EQ(number(DispId::PixelsFromY, 10.0f), -40);
  EXPECT_EQ(number(DispId::PixelsToY, 40), -10);
  // The two axes now differ in sign only, 4 against -4, so a length carried from one to the other
  // keeps its size and turns negative in both directions.
  EXPECT_EQ(number(DispId::IsotropicX, 10.0f), -10);
  EXPECT_EQ(number(DispId::IsotropicY, 10.0f), -10);
  Call(DispId::EndDraw, {});
}
