// The standard objects of the in-process control layer: the font object with
// its change notification, the picture object, the event connection point,
// the property bag, and the objects that carry a host's window or painter.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/com_dispatch.h"

class QFont;
class QMimeData;
class QPainter;
class QWidget;

namespace platform::com {

// The standard font object. Every change of an attribute is told to the
// connected handlers with the attribute's identifier (FontDispId).
class Font : public Dispatch {
 public:
  static constexpr Iid kIid = Iid::Font;
  using ChangeHandler = std::function<void(int dispid)>;

  static std::shared_ptr<Font> Create(const QString& name, double size, bool bold = false, bool italic = false,
                                      std::int16_t charset = 1);
  std::shared_ptr<Font> Clone() const;

  QString Name() const { return name_; }
  double Size() const { return size_; }
  bool Bold() const { return weight_ >= 600; }
  bool Italic() const { return italic_; }
  bool Underline() const { return underline_; }
  bool Strikethrough() const { return strikethrough_; }
  std::int16_t Weight() const { return weight_; }
  std::int16_t Charset() const { return charset_; }

  // Refused values (an empty name, a size not above 0 or above 2048, a
  // weight outside 0..1000) answer error 380 and change nothing.
  Error SetName(const QString& v);
  Error SetSize(double v);
  void SetBold(bool v);
  void SetItalic(bool v);
  void SetUnderline(bool v);
  void SetStrikethrough(bool v);
  Error SetWeight(int v);
  void SetCharset(std::int16_t v);

  // The same face as a Qt font of the given point size.
  QFont ToQFont(double pointSize) const;

  int Connect(ChangeHandler onChanged);
  void Disconnect(int cookie);

  Variant Invoke(int dispid, InvokeKind kind, const std::vector<Variant>& args) override;
  Error InvokeEx(int dispid, InvokeKind kind, std::vector<Variant>& args, Variant& result) override;
  int GetIdOfName(const QString& name) const override;
  void* QueryInterface(Iid iid) override { return iid == kIid ? this : nullptr; }

 private:
  void Changed(int dispid);
  QString name_;
  double size_ = 9;
  std::int16_t weight_ = 400;
  std::int16_t charset_ = 1;
  bool italic_ = false;
  bool underline_ = false;
  bool strikethrough_ = false;
  int nextCookie_ = 1;
  std::vector<std::pair<int, ChangeHandler>> handlers_;
};

// The standard picture object: a bitmap, a metafile or an enhanced metafile
// with its bytes, and a handle number that names it to late-bound callers.
class Picture : public Dispatch {
 public:
  static constexpr Iid kIid = Iid::Picture;
  enum Type : std::int16_t { None = 0, Bitmap = 1, Metafile = 2, EnhMetafile = 4 };

  static std::shared_ptr<Picture> FromMetafile(Type type, QByteArray bytes);
  static std::shared_ptr<Picture> FromImage(QImage image);

  Type type() const { return type_; }
  std::int32_t handle() const { return handle_; }
  // The file bytes of a metafile or enhanced metafile.
  const QByteArray& bytes() const { return bytes_; }
  const QImage& image() const { return image_; }

  Variant Invoke(int dispid, InvokeKind kind, const std::vector<Variant>& args) override;
  int GetIdOfName(const QString& name) const override;
  void* QueryInterface(Iid iid) override { return iid == kIid ? this : nullptr; }

 private:
  Type type_ = None;
  std::int32_t handle_ = 0;
  QByteArray bytes_;
  QImage image_;
};

// The data object of a drag and drop: values by clipboard format
// (ClipFormat), in the order they were set. A format may be offered without
// a value; its value is asked for when a drop target wants it.
class DataObject : public Dispatch {
 public:
  static constexpr Iid kIid = Iid::DataObject;

  static std::shared_ptr<DataObject> Create() { return std::make_shared<DataObject>(); }
  // What a drop offers: text, image, enhanced metafile and files.
  static std::shared_ptr<DataObject> FromMimeData(const QMimeData* data);

  void Clear() { values_.clear(); }
  // A value without a format takes the format of its kind (text, bitmap,
  // metafile); an empty value with a format offers the format.
  void SetData(const Variant& value, int format = 0);
  // Empty when the format is not there or has no value yet.
  Variant GetData(int format) const;
  bool GetFormat(int format) const;
  std::vector<int> Formats() const;

  // The data as a drag carries it; onRequest runs when a target asks for a
  // format that was offered without a value, before the value is read.
  static QMimeData* ToMimeData(std::shared_ptr<DataObject> data, std::function<void(int format)> onRequest);

  Variant Invoke(int dispid, InvokeKind kind, const std::vector<Variant>& args) override;
  Error InvokeEx(int dispid, InvokeKind kind, std::vector<Variant>& args, Variant& result) override;
  int GetIdOfName(const QString& name) const override;
  void* QueryInterface(Iid iid) override { return iid == kIid ? this : nullptr; }

 private:
  std::vector<std::pair<int, Variant>> values_;
};

// Runs a drag of data from a source window with the allowed effects
// (DropEffect bits) and answers the effect of the drop, None when it was
// cancelled; feedback hears each effect the drag offers on its way. The
// runner takes the data. Qt's drag unless a host or a test put its own.
using DragFeedback = std::function<void(int effect)>;
using DragRunner = std::function<int(QWidget* source, QMimeData* data, int allowedEffects, const DragFeedback& feedback)>;
int RunDrag(QWidget* source, QMimeData* data, int allowedEffects, const DragFeedback& feedback);
// An empty runner puts Qt's back.
void SetDragRunner(DragRunner runner);

// Events of a control: each connected sink receives every event by its
// identifier, with the arguments by reference (a sink may change them).
using EventSink = std::function<void(int dispid, std::vector<Variant>& args)>;

class ConnectionPoint {
 public:
  static constexpr Iid kIid = Iid::ConnectionPoint;
  // A cookie above 0 for Unadvise.
  int Advise(EventSink sink);
  void Unadvise(int cookie);
  // Calls the sinks in the order they connected; a sink may disconnect
  // itself or another while the event runs.
  void Fire(int dispid, std::vector<Variant>& args);
  bool HasSinks() const { return !sinks_.empty(); }

 private:
  int nextCookie_ = 1;
  std::vector<std::pair<int, std::shared_ptr<EventSink>>> sinks_;
};

// Connects a sink to an object's events; 0 when the object raises none.
int Advise(Dispatch* object, EventSink sink);
void Unadvise(Dispatch* object, int cookie);

// A container's stored properties of one control, by key without regard to
// case. Read answers the default for an absent key; Write with a default
// that equals the value stores nothing (and removes an old value).
class PropertyBag {
 public:
  virtual ~PropertyBag() = default;
  virtual Variant Read(const QString& key, const Variant& defaultValue) = 0;
  virtual void Write(const QString& key, const Variant& value, const Variant& defaultValue = Variant()) = 0;
};

// The bag a host window keeps in memory (its stored data of the control).
class MemoryPropertyBag : public PropertyBag {
 public:
  Variant Read(const QString& key, const Variant& defaultValue) override;
  void Write(const QString& key, const Variant& value, const Variant& defaultValue = Variant()) override;
  bool Contains(const QString& key) const { return values_.contains(key.toLower()); }
  // Keys in the order they were first written.
  QStringList Keys() const { return order_; }
  void Set(const QString& key, const Variant& value);

 private:
  QMap<QString, Variant> values_;
  QStringList order_;
};

// A control's saving and loading of its properties in a container's bag.
class PersistPropertyBag {
 public:
  static constexpr Iid kIid = Iid::PersistPropertyBag;
  virtual ~PersistPropertyBag() = default;
  // A new control with no stored properties.
  virtual void InitNew() = 0;
  virtual Error Load(PropertyBag& bag) = 0;
  virtual Error Save(PropertyBag& bag) = 0;
};

// Values equal as the bag compares them: numbers by value, texts exactly,
// objects by identity, empty only to empty.
bool SameValue(const Variant& a, const Variant& b);

// The control's own window, for its host to place on a host window:
// QueryInterface(Iid::Widget) of a control. Null for other objects.
QWidget* WidgetOf(Dispatch* object);
// Objects that hand a host's painter or window to a member that takes a
// device context or a window handle (Play, PlayGetRect).
std::shared_ptr<Dispatch> PainterObject(QPainter* painter);
std::shared_ptr<Dispatch> WindowObject(QWidget* window);
QPainter* PainterOf(const Variant& v);
QWidget* WindowOf(const Variant& v);

}  // namespace platform::com
