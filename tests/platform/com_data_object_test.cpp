// The drag data object of the control layer, its travel as MIME data in
// both directions, and the services a host lends the controls it creates.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

#include "platform/com_objects.h"
#include "platform/com_registry.h"
#include "platform/message_box.h"

using namespace platform::com;

TEST(ComDataObject, ValuesByFormatTravelAsMimeDataAndBack) {
  auto data = DataObject::Create();
  QImage img(3, 2, QImage::Format_RGB32);
  img.fill(Qt::red);
  // Formats follow the value's kind unless given; a repeated format replaces.
  EXPECT_FALSE(platform::com::Invoke(data.get(), DataObjectDispId::SetData, InvokeKind::Method, {"first"}));
  data->SetData("text", ClipFormat::Text);
  data->SetData(std::static_pointer_cast<Dispatch>(Picture::FromImage(img)));
  data->SetData(std::static_pointer_cast<Dispatch>(Picture::FromMetafile(Picture::EnhMetafile, "EMF bytes")));
  data->SetData(QStringLiteral("/tmp/a b.txt\r\n/tmp/c.txt"), ClipFormat::Files);
  EXPECT_EQ(data->Formats(), (std::vector<int>{ClipFormat::Text, ClipFormat::Bitmap, ClipFormat::EnhMetafile,
                                               ClipFormat::Files}));
  Variant got;
  EXPECT_FALSE(platform::com::Invoke(data.get(), DataObjectDispId::GetData, InvokeKind::Method, {ClipFormat::Text}, &got));
  EXPECT_EQ(got.toString(), "text");
  EXPECT_TRUE(CallMethod(data.get(), DataObjectDispId::GetFormat, {ClipFormat::Files}).toBool());
  EXPECT_FALSE(CallMethod(data.get(), DataObjectDispId::GetFormat, {ClipFormat::Metafile}).toBool());

  std::unique_ptr<QMimeData> mime(DataObject::ToMimeData(data, nullptr));
  EXPECT_EQ(mime->text(), "text");
  EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), QSize(3, 2));
  EXPECT_TRUE(mime->data("image/png").startsWith("\x89PNG"));
  EXPECT_EQ(mime->data("image/x-emf"), QByteArray("EMF bytes"));
  EXPECT_EQ(mime->urls(), (QList<QUrl>{QUrl::fromLocalFile("/tmp/a b.txt"), QUrl::fromLocalFile("/tmp/c.txt")}));

  // What a drop brings, as a data object.
  const auto back = DataObject::FromMimeData(mime.get());
  EXPECT_EQ(back->GetData(ClipFormat::Text).toString(), "text");
  EXPECT_EQ(back->GetData(ClipFormat::Files).toString(), "/tmp/a b.txt\r\n/tmp/c.txt");
  const Picture* picture = Query<Picture>(back->GetData(ClipFormat::EnhMetafile).toObject().get());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->bytes(), QByteArray("EMF bytes"));
  EXPECT_TRUE(Query<Picture>(back->GetData(ClipFormat::Bitmap).toObject().get()));

  CallMethod(data.get(), DataObjectDispId::Clear);
  EXPECT_TRUE(data->Formats().empty());
}

TEST(ComDataObject, AFormatOfferedWithoutAValueIsAskedForWhenRead) {
  auto data = DataObject::Create();
  data->SetData(Variant(), ClipFormat::Text);
  std::vector<int> asked;
  std::unique_ptr<QMimeData> mime(DataObject::ToMimeData(data, [&](int format) {
    asked.push_back(format);
    data->SetData("late", format);
  }));
  EXPECT_TRUE(mime->hasText());
  EXPECT_TRUE(asked.empty());  // offering it asks nothing yet
  EXPECT_EQ(mime->text(), "late");
  EXPECT_EQ(asked, std::vector<int>{ClipFormat::Text});
  EXPECT_EQ(mime->text(), "late");
  EXPECT_EQ(asked.size(), 1u);  // a value once given is kept
}

TEST(ComHostServices, AHostsOwnServicesAreNotLentToItself) {
  // Adopting this program's own services must not make the boxes call
  // themselves round.
  AdoptHost(ThisHost());
  auto boxes = std::make_shared<platform::ScriptedMessageBoxes>();
  platform::SetMessageBoxService(boxes);
  boxes->Expect("text", platform::mb::Yes);
  EXPECT_EQ(ThisHost().messageBox("text", platform::mb::YesNo, "title"), platform::mb::Yes);
  EXPECT_TRUE(boxes->failures.empty());
  platform::SetMessageBoxService(nullptr);
  // The lent drag goes to the runner in place when it runs.
  int seen = -1;
  SetDragRunner([&](QWidget*, QMimeData* data, int allowed, const DragFeedback&) {
    delete data;
    seen = allowed;
    return int(DropEffect::Move);
  });
  EXPECT_EQ(ThisHost().runDrag(nullptr, new QMimeData, DropEffect::Move, nullptr), DropEffect::Move);
  EXPECT_EQ(seen, DropEffect::Move);
  SetDragRunner(nullptr);
  // Qt's own drag needs a source window: without one it runs nothing.
  EXPECT_EQ(RunDrag(nullptr, new QMimeData, DropEffect::Copy, nullptr), DropEffect::None);
}
