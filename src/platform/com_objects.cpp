/*
 * Late-bound callers reach fonts, pictures and drag data here through InvokeEx or Invoke, which
 * map identifiers onto the typed methods that C++ callers use directly. A font setter checks its
 * value, stores it and then tells the connected handlers, while control events pass through a
 * connection point to its sinks. For a drag, a DataObject is wrapped as Qt MIME data, handed to
 * RunDrag and read lazily when a target asks; a drop travels the other way through FromMimeData.
 * Painters and windows cross the dispatch boundary as plain pointers inside small carrier objects.
 * The drag runner and the picture handle counter are shared by the whole process.
 */
#include "platform/com_objects.h"

#include <QBuffer>
#include <QDrag>
#include <QFont>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform::com {
namespace {

// The font setters return this before they touch a member or call Changed, so a refused value is
// never announced to the handlers.
Error Refused() { return {ErrorNumber::InvalidPropertyValue, QStringLiteral("Invalid property value")}; }

const MemberNames& FontNames() {
  static const MemberNames names{{"Name", FontDispId::Name},           {"Size", FontDispId::Size},
                                 {"Bold", FontDispId::Bold},           {"Italic", FontDispId::Italic},
                                 {"Underline", FontDispId::Underline}, {"Strikethrough", FontDispId::Strikethrough},
                                 {"Weight", FontDispId::Weight},       {"Charset", FontDispId::Charset}};
  return names;
}

// A handle is just a running number, not a system resource, so there is nothing to release. The
// counter is atomic so that pictures made on different threads still get different numbers. It
// starts at 1 because 0 marks a picture without content.
std::int32_t NextPictureHandle() {
  static std::atomic<std::int32_t> next{1};
  return next++;
}

// The objects that carry a host's painter or window.
class NativeObject : public Dispatch {
 public:
  // The pointer is borrowed: nothing here deletes it, so the painter or window must outlive each
  // use of the carrier. It is handed back only for the one identifier given here, which keeps the
  // cast from void* on the other side matched to the real type.
  NativeObject(Iid iid, void* native) : iid_(iid), native_(native) {}
  Variant Invoke(int, InvokeKind, const std::vector<Variant>&) override { return {}; }
  void* QueryInterface(Iid iid) override { return iid == iid_ ? native_ : nullptr; }

 private:
  Iid iid_;
  void* native_;
};

// The MIME types a clipboard format travels as; the first is its own.
QStringList MimeTypesOf(int format) {
  switch (format) {
    case ClipFormat::Text: return {QStringLiteral("text/plain")};
    // Both bitmap formats share one pair of types. Qt's own image type comes first and passes a
    // QImage within Qt; PNG is the encoded form for targets that want bytes.
    case ClipFormat::Bitmap: case ClipFormat::Dib: return {QStringLiteral("application/x-qt-image"), QStringLiteral("image/png")};
    case ClipFormat::Metafile: return {QStringLiteral("image/x-wmf")};
    case ClipFormat::EnhMetafile: return {QStringLiteral("image/x-emf")};
    case ClipFormat::Files: return {QStringLiteral("text/uri-list")};
    // A format without a known MIME type still travels under its number: 49 becomes
    // application/x-lumaret-format-49, and FormatOf finds it again by building the same text.
    default: return {QStringLiteral("application/x-lumaret-format-%1").arg(format)};
  }
}

QImage ImageOf(const Variant& v) {
  // The temporary shared pointer ends with this statement, but p stays valid because the Variant
  // itself still holds the picture.
  const Picture* p = Query<Picture>(v.toObject().get());
  return p && p->type() == Picture::Bitmap ? p->image() : QImage();
}

QByteArray MetafileBytesOf(const Variant& v) {
  const Picture* p = Query<Picture>(v.toObject().get());
  return p && (p->type() == Picture::Metafile || p->type() == Picture::EnhMetafile) ? p->bytes() : QByteArray();
}

// A value of a format as one MIME type wants it.
QVariant MimeValue(int format, const Variant& v, const QString& mime) {
  switch (format) {
    case ClipFormat::Bitmap: case ClipFormat::Dib: {
      const QImage img = ImageOf(v);
      if (mime == QLatin1String("application/x-qt-image")) return img;
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      img.save(&buffer, "PNG");
      return png;
    }
    case ClipFormat::Metafile: case ClipFormat::EnhMetafile: return MetafileBytesOf(v);
    case ClipFormat::Files: {
      QByteArray list;
      for (const QString& f : v.toString().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        list += QUrl::fromLocalFile(f).toEncoded() + "\r\n";
      return list;
    }
    case ClipFormat::Text: return v.toString();
    default: return v.toString().toUtf8();
  }
}

// The data of a drag, read from its data object when a target asks.
class DataObjectMime : public QMimeData {
 public:
  // Sharing ownership of the data object keeps it alive for as long as Qt holds the MIME data,
  // even if the caller drops its own reference during the drag.
  DataObjectMime(std::shared_ptr<DataObject> data, std::function<void(int)> onRequest)
      : data_(std::move(data)), onRequest_(std::move(onRequest)) {}

  QStringList formats() const override {
    QStringList out;
    for (int f : data_->Formats()) out += MimeTypesOf(f);
    return out;
  }
  // Answered from the offered formats alone, so a target that merely probes while the pointer
  // moves does not trigger onRequest.
  bool hasFormat(const QString& mime) const override { return FormatOf(mime) != 0; }

 protected:
  QVariant retrieveData(const QString& mime, QMetaType) const override {
    const int format = FormatOf(mime);
    if (!format) return {};
    // The callback is expected to put the value into this same data object, which is why GetData
    // is called again afterwards. The format number was copied out beforehand, so no iteration
    // over the stored values is under way when SetData changes them. If the callback sets nothing,
    // the target gets empty data.
    if (data_->GetData(format).isEmpty() && onRequest_) onRequest_(format);
    return MimeValue(format, data_->GetData(format), mime);
  }

 private:
  // When two stored formats share a MIME type, as Bitmap and Dib do, the one set first wins. 0 can
  // mean "not found" because SetData replaces format 0 by a real one before storing.
  int FormatOf(const QString& mime) const {
    for (int f : data_->Formats())
      if (MimeTypesOf(f).contains(mime)) return f;
    return 0;
  }
  std::shared_ptr<DataObject> data_;
  std::function<void(int)> onRequest_;
};

int EffectOf(Qt::DropAction a) {
  return a == Qt::CopyAction ? DropEffect::Copy : a == Qt::MoveAction ? DropEffect::Move : DropEffect::None;
}

int QtRunDrag(QWidget* source, QMimeData* data, int allowed, const DragFeedback& feedback) {
  // The runner owns the data from the moment it is called, so it must delete it when no drag
  // starts. Past this point the QDrag takes it over through setMimeData.
  if (!source || !(allowed & (DropEffect::Copy | DropEffect::Move))) {
    delete data;
    return DropEffect::None;
  }
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  // The callback is copied into the connection, so it does not depend on the caller's reference
  // staying valid.
  if (feedback) QObject::connect(drag, &QDrag::actionChanged, [feedback](Qt::DropAction a) { feedback(EffectOf(a)); });
  Qt::DropActions actions;
  if (allowed & DropEffect::Copy) actions |= Qt::CopyAction;
  if (allowed & DropEffect::Move) actions |= Qt::MoveAction;
  // Copy is the default action whenever it is allowed: effects 3 (Copy and Move) propose a copy,
  // while 2 alone proposes a move. The call returns once the drag has ended.
  const Qt::DropAction result = drag->exec(actions, (allowed & DropEffect::Copy) ? Qt::CopyAction : Qt::MoveAction);
  drag->deleteLater();
  return EffectOf(result);
}

// An empty function means that Qt's drag is used. The reference lets SetDragRunner replace the
// runner in place.
DragRunner& CurrentDragRunner() {
  static DragRunner runner;
  return runner;
}

}  // namespace

void DataObject::SetData(const Variant& value, int format) {
  if (format == 0) {
    // The format of the value's own kind.
    const Picture* p = Query<Picture>(value.toObject().get());
    format = p ? (p->type() == Picture::EnhMetafile ? ClipFormat::EnhMetafile
                  : p->type() == Picture::Metafile  ? ClipFormat::Metafile
                                                    : ClipFormat::Bitmap)
               : ClipFormat::Text;
  }
  // Replacing in place keeps the format's position in the offered order. This is also how a format
  // offered empty gets its value later without appearing twice.
  for (auto& [f, v] : values_)
    if (f == format) return void(v = value);
  values_.emplace_back(format, value);
}

Variant DataObject::GetData(int format) const {
  for (const auto& [f, v] : values_)
    if (f == format) return v;
  return {};
}

bool DataObject::GetFormat(int format) const {
  return std::any_of(values_.begin(), values_.end(), [format](const auto& e) { return e.first == format; });
}

std::vector<int> DataObject::Formats() const {
  std::vector<int> out;
  for (const auto& e : values_) out.push_back(e.first);
  return out;
}

std::shared_ptr<DataObject> DataObject::FromMimeData(const QMimeData* m) {
  auto d = Create();
  // Without MIME data the caller still gets a usable, empty object rather than null.
  if (!m) return d;
  if (m->hasText()) d->SetData(m->text(), ClipFormat::Text);
  // The cast to Dispatch is needed: a Variant takes a shared pointer to Dispatch, and the compiler
  // does not chain the pointer conversion with the Variant's own.
  if (m->hasImage()) d->SetData(std::static_pointer_cast<Dispatch>(Picture::FromImage(qvariant_cast<QImage>(m->imageData()))), ClipFormat::Bitmap);
  if (m->hasFormat(QStringLiteral("image/x-emf")))
    d->SetData(std::static_pointer_cast<Dispatch>(Picture::FromMetafile(Picture::EnhMetafile, m->data(QStringLiteral("image/x-emf")))),
               ClipFormat::EnhMetafile);
  if (m->hasUrls()) {
    QStringList files;
    // Only local files have a path to hand over. A drop with nothing but web links leaves the
    // Files format out instead of offering an empty list.
    for (const QUrl& u : m->urls())
      if (u.isLocalFile()) files << u.toLocalFile();
    if (!files.isEmpty()) d->SetData(files.join(QStringLiteral("\r\n")), ClipFormat::Files);
  }
  return d;
}

// The caller owns the returned object until it passes it to RunDrag. Null data is replaced by an
// empty object, so DataObjectMime can use its pointer without checks.
QMimeData* DataObject::ToMimeData(std::shared_ptr<DataObject> data, std::function<void(int)> onRequest) {
  return new DataObjectMime(data ? std::move(data) : Create(), std::move(onRequest));
}

// The error is dropped on this route, and the arguments are copied, so nothing is written back to
// the caller. Use InvokeEx where either matters.
Variant DataObject::Invoke(int dispid, InvokeKind kind, const std::vector<Variant>& args) {
  return InvokeThroughEx(dispid, kind, args);
}

Error DataObject::InvokeEx(int dispid, InvokeKind kind, std::vector<Variant>& args, Variant& result) {
  result = Variant();
  if (kind != InvokeKind::Method)
    return {ErrorNumber::MemberNotFound, QStringLiteral("Object doesn't support this property or method")};
  // A missing or empty format argument reads as 0. SetData then picks the format from the value's
  // kind, while GetData and GetFormat find nothing, since 0 is never stored.
  auto format = [&](std::size_t i) { return i < args.size() && !args[i].isEmpty() ? args[i].toInt() : 0; };
  switch (dispid) {
    case DataObjectDispId::Clear: Clear(); return {};
    case DataObjectDispId::SetData: SetData(args.empty() ? Variant() : args[0], format(1)); return {};
    case DataObjectDispId::GetData: result = GetData(format(0)); return {};
    case DataObjectDispId::GetFormat: result = GetFormat(format(0)); return {};
    default: return {ErrorNumber::MemberNotFound, QStringLiteral("Object doesn't support this property or method")};
  }
}

int DataObject::GetIdOfName(const QString& name) const {
  static const MemberNames names{{"GetData", DataObjectDispId::GetData}, {"GetFormat", DataObjectDispId::GetFormat},
                                 {"SetData", DataObjectDispId::SetData}, {"Clear", DataObjectDispId::Clear}};
  return names.Find(name);
}

// Ownership of data passes to the runner whichever one is used, so the caller must not touch or
// delete it afterwards.
int RunDrag(QWidget* source, QMimeData* data, int allowedEffects, const DragFeedback& feedback) {
  const DragRunner& runner = CurrentDragRunner();
  return runner ? runner(source, data, allowedEffects, feedback) : QtRunDrag(source, data, allowedEffects, feedback);
}

void SetDragRunner(DragRunner runner) { CurrentDragRunner() = std::move(runner); }

// The attributes are taken as given, without the range checks of the setters, and no handler can
// be connected yet to hear of them.
std::shared_ptr<Font> Font::Create(const QString& name, double size, bool bold, bool italic, std::int16_t charset) {
  auto f = std::make_shared<Font>();
  f->name_ = name;
  f->size_ = size;
  f->weight_ = bold ? 700 : 400;
  f->italic_ = italic;
  f->charset_ = charset;
  return f;
}

// Copies the attributes but not the handlers: whoever listens to the original hears nothing from
// the clone and must connect to it separately.
std::shared_ptr<Font> Font::Clone() const {
  auto f = std::make_shared<Font>();
  f->name_ = name_;
  f->size_ = size_;
  f->weight_ = weight_;
  f->charset_ = charset_;
  f->italic_ = italic_;
  f->underline_ = underline_;
  f->strikethrough_ = strikethrough_;
  return f;
}

Error Font::SetName(const QString& v) {
  if (v.trimmed().isEmpty()) return Refused();
  name_ = v;
  Changed(FontDispId::Name);
  return {};
}

Error Font::SetSize(double v) {
  // Written as a negated comparison so that NaN is refused too; v <= 0 would be false for it and
  // let it through.
  if (!(v > 0) || v > 2048) return Refused();
  // For example, 9.123456 becomes 91234.56, rounds to 91235 and is stored as 9.1235.
  size_ = std::round(v * 10000) / 10000;  // the object keeps four decimals
  Changed(FontDispId::Size);
  return {};
}

// Boldness has no field of its own; it is read as a weight of at least 600. A weight of 650
// already reads as bold, and setting bold again moves it to 700. Handlers hear only the Bold
// identifier, so one that depends on the weight must react to it as well.
void Font::SetBold(bool v) {
  weight_ = v ? 700 : 400;
  Changed(FontDispId::Bold);
}

void Font::SetItalic(bool v) {
  italic_ = v;
  Changed(FontDispId::Italic);
}

void Font::SetUnderline(bool v) {
  underline_ = v;
  Changed(FontDispId::Underline);
}

void Font::SetStrikethrough(bool v) {
  strikethrough_ = v;
  Changed(FontDispId::Strikethrough);
}

Error Font::SetWeight(int v) {
  // The range is checked on the int, before the narrowing cast, so that a large value cannot wrap
  // into an acceptable one.
  if (v < 0 || v > 1000) return Refused();
  weight_ = static_cast<std::int16_t>(v);
  Changed(FontDispId::Weight);
  return {};
}

void Font::SetCharset(std::int16_t v) {
  charset_ = v;
  Changed(FontDispId::Charset);
}

// The font's own size and character set are not applied; the caller supplies the point size, and
// one that is not above 0 leaves Qt's default in place.
QFont Font::ToQFont(double pointSize) const {
  QFont f(name_);
  if (pointSize > 0) f.setPointSizeF(pointSize);
  // The weight is cut down to a multiple of ten and kept within 100 to 900: 705 gives 700, 0 gives
  // 100 and 1000 gives 900.
  f.setWeight(static_cast<QFont::Weight>(std::clamp<int>(weight_ / 10 * 10, 100, 900)));
  f.setItalic(italic_);
  f.setUnderline(underline_);
  f.setStrikeOut(strikethrough_);
  return f;
}

// Cookies count up from 1 and are not reused after a Disconnect, so an old cookie cannot remove a
// newer handler.
int Font::Connect(ChangeHandler onChanged) {
  handlers_.emplace_back(nextCookie_, std::move(onChanged));
  return nextCookie_++;
}

void Font::Disconnect(int cookie) {
  std::erase_if(handlers_, [cookie](const auto& h) { return h.first == cookie; });
}

// Runs on every accepted set, even when the value stays the same. Because the list is copied, a
// handler disconnected during the round is still called in it, and one connected during the round
// waits for the next change.
void Font::Changed(int dispid) {
  const auto handlers = handlers_;  // a handler may disconnect
  for (const auto& h : handlers)
    if (h.second) h.second(dispid);
}

Variant Font::Invoke(int dispid, InvokeKind kind, const std::vector<Variant>& args) {
  return InvokeThroughEx(dispid, kind, args);
}

Error Font::InvokeEx(int dispid, InvokeKind kind, std::vector<Variant>& args, Variant& result) {
  result = Variant();
  if (kind == InvokeKind::PropertyGet) {
    switch (dispid) {
      case FontDispId::Name: result = name_; break;
      case FontDispId::Size: result = size_; break;
      case FontDispId::Bold: result = Bold(); break;
      case FontDispId::Italic: result = italic_; break;
      case FontDispId::Underline: result = underline_; break;
      case FontDispId::Strikethrough: result = strikethrough_; break;
      case FontDispId::Weight: result = std::int32_t(weight_); break;
      case FontDispId::Charset: result = std::int32_t(charset_); break;
      default: return {ErrorNumber::MemberNotFound, QStringLiteral("Object doesn't support this property or method")};
    }
    return {};
  }
  if (kind != InvokeKind::PropertyPut || args.empty())
    return {ErrorNumber::MemberNotFound, QStringLiteral("Object doesn't support this property or method")};
  // The new value is the last argument of a property put, so it is taken from the back.
  const Variant& v = args.back();
  switch (dispid) {
    case FontDispId::Name: return SetName(v.toString());
    case FontDispId::Size: return SetSize(v.toDouble());
    case FontDispId::Bold: SetBold(v.toBool()); return {};
    case FontDispId::Italic: SetItalic(v.toBool()); return {};
    case FontDispId::Underline: SetUnderline(v.toBool()); return {};
    case FontDispId::Strikethrough: SetStrikethrough(v.toBool()); return {};
    case FontDispId::Weight: return SetWeight(v.toInt());
    case FontDispId::Charset: SetCharset(static_cast<std::int16_t>(v.toInt())); return {};
    default: return {ErrorNumber::MemberNotFound, QStringLiteral("Object doesn't support this property or method")};
  }
}

int Font::GetIdOfName(const QString& name) const { return FontNames().Find(name); }

std::shared_ptr<Picture> Picture::FromMetafile(Type type, QByteArray bytes) {
  auto p = std::make_shared<Picture>();
  p->type_ = type;
  p->bytes_ = std::move(bytes);
  p->handle_ = NextPictureHandle();
  return p;
}

std::shared_ptr<Picture> Picture::FromImage(QImage image) {
  auto p = std::make_shared<Picture>();
  // The type must be settled before the image is moved away, since it depends on whether the image
  // is null. A null image gives type None with handle 0.
  p->type_ = image.isNull() ? None : Bitmap;
  p->image_ = std::move(image);
  p->handle_ = p->type_ == None ? 0 : NextPictureHandle();
  return p;
}

Variant Picture::Invoke(int dispid, InvokeKind kind, const std::vector<Variant>&) {
  if (kind != InvokeKind::PropertyGet) return {};
  switch (dispid) {
    case PictureDispId::Handle: return handle_;
    case PictureDispId::Type: return std::int32_t(type_);
    default: return {};
  }
}

int Picture::GetIdOfName(const QString& name) const {
  static const MemberNames names{{"Handle", PictureDispId::Handle}, {"Type", PictureDispId::Type}};
  return names.Find(name);
}

int ConnectionPoint::Advise(EventSink sink) {
  // The sink sits behind a shared pointer so that the copy made in Fire keeps it alive even when
  // it disconnects itself while running.
  sinks_.emplace_back(nextCookie_, std::make_shared<EventSink>(std::move(sink)));
  return nextCookie_++;
}

void ConnectionPoint::Unadvise(int cookie) {
  std::erase_if(sinks_, [cookie](const auto& s) { return s.first == cookie; });
}

// The sinks share one argument vector, so a later sink sees what an earlier one changed, and the
// caller sees the final state.
void ConnectionPoint::Fire(int dispid, std::vector<Variant>& args) {
  const auto sinks = sinks_;
  for (const auto& [cookie, sink] : sinks) {
    // The loop runs over a copy, so the live list is checked before each call. If the first sink
    // disconnects the second, the second is skipped in this same event.
    const bool stillConnected =
        std::any_of(sinks_.begin(), sinks_.end(), [c = cookie](const auto& s) { return s.first == c; });
    if (stillConnected && *sink) (*sink)(dispid, args);
  }
}

int Advise(Dispatch* object, EventSink sink) {
  ConnectionPoint* cp = Query<ConnectionPoint>(object);
  return cp ? cp->Advise(std::move(sink)) : 0;
}

// Passing the 0 of a failed Advise is harmless, because real cookies start at 1.
void Unadvise(Dispatch* object, int cookie) {
  if (ConnectionPoint* cp = Query<ConnectionPoint>(object)) cp->Unadvise(cookie);
}

// Unlike the equality operator of Variant, numbers of different types can match: the integer 1
// equals the double 1.0. The text "5" does not equal the number 5, and an empty value does not
// equal an empty text.
bool SameValue(const Variant& a, const Variant& b) {
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
  if (a.isNumeric() && b.isNumeric()) return a.toDouble() == b.toDouble();
  if (a.type() == Variant::Type::String && b.type() == Variant::Type::String) return a.toString() == b.toString();
  if (a.type() == Variant::Type::Object && b.type() == Variant::Type::Object) return a.toObject() == b.toObject();
  return false;
}

Variant MemoryPropertyBag::Read(const QString& key, const Variant& defaultValue) {
  auto it = values_.constFind(key.toLower());
  return it == values_.constEnd() ? defaultValue : it.value();
}

void MemoryPropertyBag::Write(const QString& key, const Variant& value, const Variant& defaultValue) {
  // An empty default means that there is nothing to compare with, so the value is stored even if
  // it is empty itself. On a match the key leaves both the map and the order list, which must hold
  // the same keys; a later write puts it at the end.
  if (!defaultValue.isEmpty() && SameValue(value, defaultValue)) {
    values_.remove(key.toLower());
    order_.removeIf([&](const QString& k) { return k.compare(key, Qt::CaseInsensitive) == 0; });
    return;
  }
  Set(key, value);
}

void MemoryPropertyBag::Set(const QString& key, const Variant& value) {
  // This test must come before the insert, which would make the key look present already. The list
  // keeps the spelling of the first write, while the map uses the lower-case key.
  if (!values_.contains(key.toLower())) order_.append(key);
  values_.insert(key.toLower(), value);
}

QWidget* WidgetOf(Dispatch* object) {
  return object ? static_cast<QWidget*>(object->QueryInterface(Iid::Widget)) : nullptr;
}

// A null painter still yields an object, and PainterOf then answers null for it, just as for a
// value that carries no painter.
std::shared_ptr<Dispatch> PainterObject(QPainter* painter) {
  return std::make_shared<NativeObject>(Iid::Painter, painter);
}

std::shared_ptr<Dispatch> WindowObject(QWidget* window) {
  return std::make_shared<NativeObject>(Iid::Widget, window);
}

QPainter* PainterOf(const Variant& v) {
  const auto o = v.toObject();
  return o ? static_cast<QPainter*>(o->QueryInterface(Iid::Painter)) : nullptr;
}

QWidget* WindowOf(const Variant& v) { return WidgetOf(v.toObject().get()); }

}  // namespace platform::com
