// The in-process control layer's calling convention: a Variant value and a
// dispatch interface whose members are called by dispatch identifier or by
// name, automation errors, and the identifiers of the metafile drawing
// control, its font object and its events.
#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace platform::com {

class Dispatch;

// A value passed to or returned from a member: empty, Boolean, 32-bit
// integer, single, double, text or a dispatch object.
class Variant {
 public:
  enum class Type { Empty, Bool, Int32, Single, Double, String, Object };

  Variant() = default;
  Variant(bool v) : value_(v) {}                                 // NOLINT: converts like a VB value
  Variant(std::int32_t v) : value_(v) {}                         // NOLINT
  Variant(std::int16_t v) : value_(std::int32_t(v)) {}           // NOLINT
  Variant(float v) : value_(v) {}                                // NOLINT
  Variant(double v) : value_(v) {}                               // NOLINT
  Variant(const QString& v) : value_(v) {}                       // NOLINT
  Variant(const char* utf8) : value_(QString::fromUtf8(utf8)) {}  // NOLINT
  Variant(std::shared_ptr<Dispatch> v) : value_(std::move(v)) {}  // NOLINT

  Type type() const { return static_cast<Type>(value_.index()); }
  bool isEmpty() const { return type() == Type::Empty; }
  bool isNumeric() const { return type() == Type::Bool || type() == Type::Int32 || type() == Type::Single || type() == Type::Double; }

  // Conversions as the late-bound callers expect them: True is -1 as a
  // number, numbers round half to even into integers, a text converts by its
  // number ("" and non-numbers give 0), an object converts to nothing.
  bool toBool() const;
  std::int32_t toInt() const;
  float toSingle() const;
  double toDouble() const;
  QString toString() const;
  std::shared_ptr<Dispatch> toObject() const;

  // Same type and value (objects by identity).
  bool operator==(const Variant& o) const { return value_ == o.value_; }

 private:
  std::variant<std::monostate, bool, std::int32_t, float, double, QString, std::shared_ptr<Dispatch>> value_;
};

// PropertyPutRef is the set of an object property (Font, FillStyleBitmap).
enum class InvokeKind { Method, PropertyGet, PropertyPut, PropertyPutRef };

// An automation error: the number the caller sees (0 for success) and its
// description. As a result code it is 0x800A0000 plus the number.
struct Error {
  std::int32_t number = 0;
  QString description;
  explicit operator bool() const { return number != 0; }
  std::int32_t hresult() const { return number == 0 ? 0 : static_cast<std::int32_t>(0x800A0000u | (std::uint32_t(number) & 0xFFFFu)); }
};

// Error numbers the controls raise.
namespace ErrorNumber {
inline constexpr std::int32_t InvalidCall = 5;
inline constexpr std::int32_t SubscriptOutOfRange = 9;
inline constexpr std::int32_t Overflow = 6;
inline constexpr std::int32_t OutOfMemory = 7;
inline constexpr std::int32_t DivisionByZero = 11;
inline constexpr std::int32_t TypeMismatch = 13;
inline constexpr std::int32_t FileNotFound = 53;
inline constexpr std::int32_t FileAccess = 75;
inline constexpr std::int32_t InvalidPropertyValue = 380;
inline constexpr std::int32_t MemberNotFound = 438;
inline constexpr std::int32_t InvalidPicture = 481;
inline constexpr std::int32_t InvalidPictureType = 485;
inline constexpr std::int32_t CannotCreateObject = 429;
inline constexpr std::int32_t ObjectNotSet = 91;
inline constexpr std::int32_t WrongArguments = 450;
inline constexpr std::int32_t BadFileNameOrNumber = 52;
inline constexpr std::int32_t DeviceIo = 57;
}  // namespace ErrorNumber

// Identifier answered for a name an object does not know.
inline constexpr int kUnknownDispId = -1;

// What an object may offer besides its dispatch members (see com_objects.h
// and com_registry.h for the interfaces behind each identifier).
enum class Iid { Widget, Painter, Font, Picture, ConnectionPoint, PersistPropertyBag, DataObject };

// A control or one of its objects, called by dispatch identifier. A member
// the object does not have answers an empty Variant and does nothing.
class Dispatch {
 public:
  virtual ~Dispatch() = default;
  // PropertyPut takes the new value as the last argument.
  virtual Variant Invoke(int dispid, InvokeKind kind, const std::vector<Variant>& args) = 0;
  // The full call: arguments passed by reference are written back into
  // args, a failing member answers its automation error. An object without
  // errors of its own need not override it.
  virtual Error InvokeEx(int dispid, InvokeKind kind, std::vector<Variant>& args, Variant& result) {
    result = Invoke(dispid, kind, args);
    return {};
  }
  // The identifier of a member name, compared without regard to case;
  // kUnknownDispId when there is none.
  virtual int GetIdOfName(const QString& name) const {
    (void)name;
    return kUnknownDispId;
  }
  // The object's side interface of that identifier, or null. Objects cross
  // library boundaries, so this stands in for dynamic_cast.
  virtual void* QueryInterface(Iid iid) {
    (void)iid;
    return nullptr;
  }

 protected:
  // Invoke of an object whose members are written as InvokeEx.
  Variant InvokeThroughEx(int dispid, InvokeKind kind, const std::vector<Variant>& args) {
    std::vector<Variant> a = args;
    Variant r;
    InvokeEx(dispid, kind, a, r);
    return r;
  }
};

// The typed form of QueryInterface: T names its identifier as T::kIid.
template <typename T>
T* Query(Dispatch* object) {
  return object ? static_cast<T*>(object->QueryInterface(T::kIid)) : nullptr;
}

// Late-bound calls on an object that may be missing: a null object does
// nothing and answers empty.
Variant CallMethod(Dispatch* object, int dispid, const std::vector<Variant>& args = {});
Variant GetProperty(Dispatch* object, int dispid);
void PutProperty(Dispatch* object, int dispid, const Variant& value);

// The same calls with the member's error: a null object answers error 91
// like an unset object variable; result may be null.
Error Invoke(Dispatch* object, int dispid, InvokeKind kind, std::vector<Variant> args, Variant* result = nullptr);
// By member name (without regard to case): error 438 for an unknown name.
Error InvokeByName(Dispatch* object, const QString& name, InvokeKind kind, std::vector<Variant> args,
                   Variant* result = nullptr);

// A case-insensitive table of member names, for GetIdOfName.
class MemberNames {
 public:
  MemberNames(std::initializer_list<std::pair<const char*, int>> members);
  int Find(const QString& name) const;

 private:
  std::vector<std::pair<QString, int>> members_;
};

// Dispatch identifiers of the metafile drawing control (class
// LumaretControl.Lumaret) and of its font object.
namespace DispId {
inline constexpr int StartDraw = 0x60030014;
inline constexpr int EndDraw = 0x60030015;
inline constexpr int Play = 0x60030016;
inline constexpr int PlayGetRect = 0x60030017;
inline constexpr int Copy = 0x60030018;
inline constexpr int Save = 0x60030019;
inline constexpr int DrawLine = 0x6003001a;
inline constexpr int DrawLineTo = 0x6003001b;
inline constexpr int DrawMoveTo = 0x6003001c;
inline constexpr int DrawRectangle = 0x6003001d;
inline constexpr int DrawRoundRect = 0x6003001e;
inline constexpr int DrawText = 0x6003001f;
inline constexpr int DrawMarker = 0x60030020;
inline constexpr int DrawMarkers = 0x60030021;
inline constexpr int DrawEllipse = 0x60030022;
inline constexpr int DrawPolyline = 0x60030023;
inline constexpr int DrawPolylineTo = 0x60030024;
inline constexpr int DrawPolygon = 0x60030025;
inline constexpr int ClearData = 0x6003002d;
inline constexpr int AddData = 0x6003002e;
inline constexpr int InsertData = 0x6003002f;
inline constexpr int RemoveData = 0x60030030;
inline constexpr int BeginGroup = 0x6003003f;
inline constexpr int EndGroup = 0x60030040;
inline constexpr int PixelsToX = 0x60030041;
inline constexpr int PixelsToY = 0x60030042;
inline constexpr int IsotropicX = 0x60030043;
inline constexpr int IsotropicY = 0x60030044;
inline constexpr int hdc = 0x60030046;
inline constexpr int ChangeFont = 0x60030047;
inline constexpr int AppendDraw = 0x60030058;
inline constexpr int ChangeScale = 0x60030059;
inline constexpr int CopyBitmap = 0x6003005b;
inline constexpr int Load = 0x6003005c;
inline constexpr int DrawPicture = 0x6003005d;
inline constexpr int SaveBitmap = 0x6003005e;
inline constexpr int DrawCircle = 0x60030065;
inline constexpr int DrawArc = 0x60030066;
inline constexpr int DrawChord = 0x60030067;
inline constexpr int DrawArcTo = 0x60030068;
inline constexpr int DrawPie = 0x60030069;
inline constexpr int DrawPolyBezier = 0x6003006a;
inline constexpr int DrawPolyBezierTo = 0x6003006b;
inline constexpr int TextWidth = 0x6003008e;
inline constexpr int TextHeight = 0x6003008f;
inline constexpr int PixelsFromX = 0x60030090;
inline constexpr int PixelsFromY = 0x60030091;
inline constexpr int BeginPath = 0x60030093;
inline constexpr int EndPath = 0x60030094;
inline constexpr int StrokePath = 0x60030095;
inline constexpr int StrokeAndFillPath = 0x60030096;
inline constexpr int FillPath = 0x60030097;
inline constexpr int CloseFigure = 0x60030098;
inline constexpr int FlattenPath = 0x60030099;
inline constexpr int SelectClipPath = 0x6003009a;
inline constexpr int FloodFillBorder = 0x6003009b;
inline constexpr int FloodFillSurface = 0x6003009c;
inline constexpr int DrawPixel = 0x6003009d;
inline constexpr int OLEDrag = 0x6003009e;
inline constexpr int TextAlign = 0x68030000;
inline constexpr int FontTransparent = 0x68030001;
inline constexpr int Font = 0x68030002;
inline constexpr int Appearance = 0x68030003;
inline constexpr int BorderStyle = 0x68030004;
inline constexpr int DrawWidth = 0x68030006;
inline constexpr int FillStyle = 0x68030007;
inline constexpr int DrawMode = 0x68030008;
inline constexpr int DrawStyle = 0x68030009;
inline constexpr int BackColor = 0x6803000a;
inline constexpr int FillColor = 0x6803000b;
inline constexpr int ForeColor = 0x6803000c;
inline constexpr int DataCount = 0x6803000d;
inline constexpr int DataY = 0x6803000e;
inline constexpr int DataX = 0x6803000f;
inline constexpr int PlayY2 = 0x68030010;
inline constexpr int PlayX2 = 0x68030011;
inline constexpr int PlayY1 = 0x68030012;
inline constexpr int PlayX1 = 0x68030013;
inline constexpr int ScaleMode = 0x68030048;
inline constexpr int OLEDropMode = 0x68030049;
inline constexpr int OLEDragMode = 0x6803004a;
inline constexpr int BackFill = 0x6803004b;
inline constexpr int FontRotation = 0x6803004c;
inline constexpr int ScaleHeight = 0x6803004d;
inline constexpr int ScaleTop = 0x6803004e;
inline constexpr int ScaleWidth = 0x6803004f;
inline constexpr int ScaleLeft = 0x68030050;
inline constexpr int DataClear = 0x68030051;
inline constexpr int FillStyleBitmap = 0x68030052;
inline constexpr int Version = 0x68030053;
inline constexpr int TextUseCP = 0x68030054;
inline constexpr int PolyFillWinding = 0x68030055;
inline constexpr int Enabled = 0x68030056;
inline constexpr int EPSFileName = 0x40030068;
// The extender's placement on the host window, in twips.
inline constexpr int Left = static_cast<int>(0x80010003u);
inline constexpr int Top = static_cast<int>(0x80010004u);
inline constexpr int Width = static_cast<int>(0x80010005u);
inline constexpr int Height = static_cast<int>(0x80010006u);
}  // namespace DispId

namespace FontDispId {
inline constexpr int Name = 0;
inline constexpr int Size = 2;
inline constexpr int Bold = 3;
inline constexpr int Italic = 4;
inline constexpr int Underline = 5;
inline constexpr int Strikethrough = 6;
inline constexpr int Weight = 7;
inline constexpr int Charset = 8;
}  // namespace FontDispId

// The picture object's members.
namespace PictureDispId {
inline constexpr int Handle = 0;
inline constexpr int Type = 5;
inline constexpr int Width = 4;
inline constexpr int Height = 6;
}  // namespace PictureDispId

// The drag data object's members.
namespace DataObjectDispId {
inline constexpr int GetData = 1;
inline constexpr int GetFormat = 2;
inline constexpr int SetData = 3;
inline constexpr int Clear = 4;
}  // namespace DataObjectDispId

// Clipboard formats of the data object.
namespace ClipFormat {
inline constexpr int Text = 1;
inline constexpr int Bitmap = 2;
inline constexpr int Metafile = 3;
inline constexpr int Dib = 8;
inline constexpr int EnhMetafile = 14;
inline constexpr int Files = 15;
}  // namespace ClipFormat

// Drop effects of a drag: what the target does with the data.
namespace DropEffect {
inline constexpr int None = 0;
inline constexpr int Copy = 1;
inline constexpr int Move = 2;
}  // namespace DropEffect

// Events of the control's event interface.
namespace EventId {
inline constexpr int MouseDown = 1;
inline constexpr int MouseUp = 2;
inline constexpr int MouseMove = 3;
inline constexpr int Click = 4;
inline constexpr int DblClick = 5;
inline constexpr int KeyDown = 6;
inline constexpr int KeyPress = 7;
inline constexpr int KeyUp = 8;
inline constexpr int OLECompleteDrag = 9;
inline constexpr int OLEDragDrop = 10;
inline constexpr int OLEDragOver = 11;
inline constexpr int OLEGiveFeedback = 12;
inline constexpr int OLESetData = 13;
inline constexpr int OLEStartDrag = 14;
inline constexpr int EPSFontChanged = 15;
}  // namespace EventId

}  // namespace platform::com
