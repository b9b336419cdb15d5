#include "platform/com_dispatch.h"

#include <cmath>
#include <limits>

namespace platform::com {
namespace {

// Half to even, saturated, as the integer conversion of the callers does.
std::int32_t ToInt32(double v) {
  // Infinities and NaN give 0 and are not saturated.
  if (!std::isfinite(v)) return 0;
  // Under the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(v);
  // The limits are tested before the cast, since casting an out-of-range double is undefined in
  // C++.
  if (r >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (r <= double(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

// Text that isn't a number counts as 0, which is also how "False" gets its value; "True" is
// matched by name and gives -1, the same as a true Bool.
double TextNumber(const QString& s) {
  const QString t = s.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return -1;
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

}  // namespace

double Variant::toDouble() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(value_) ? -1 : 0;
    case Type::Int32: return std::get<std::int32_t>(value_);
    case Type::Single: return std::get<float>(value_);
    case Type::Double: return std::get<double>(value_);
    case Type::String: return TextNumber(std::get<QString>(value_));
    default: return 0;
  }
}

bool Variant::toBool() const { return type() == Type::Bool ? std::get<bool>(value_) : toDouble() != 0; }

std::int32_t Variant::toInt() const {
  return type() == Type::Int32 ? std::get<std::int32_t>(value_) : ToInt32(toDouble());
}

float Variant::toSingle() const { return static_cast<float>(toDouble()); }

QString Variant::toString() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(value_) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int32: return QString::number(std::get<std::int32_t>(value_));
    // Seven digits hide the tail that widening brings out: 0.1 held as a float prints as 0.1, not
    // 0.100000001490116.
    case Type::Single: return QString::number(double(std::get<float>(value_)), 'g', 7);
    case Type::Double: return QString::number(std::get<double>(value_), 'g', 15);
    case Type::String: return std::get<QString>(value_);
    default: return QString();
  }
}

std::shared_ptr<Dispatch> Variant::toObject() const {
  return type() == Type::Object ? std::get<std::shared_ptr<Dispatch>>(value_) : nullptr;
}

Variant CallMethod(Dispatch* object, int dispid, const std::vector<Variant>& args) {
  return object ? object->Invoke(dispid, InvokeKind::Method, args) : Variant();
}

Variant GetProperty(Dispatch* object, int dispid) {
  return object ? object->Invoke(dispid, InvokeKind::PropertyGet, {}) : Variant();
}

void PutProperty(Dispatch* object, int dispid, const Variant& value) {
  if (object) object->Invoke(dispid, InvokeKind::PropertyPut, {value});
}

Error Invoke(Dispatch* object, int dispid, InvokeKind kind, std::vector<Variant> args, Variant* result) {
  if (!object) return {ErrorNumber::ObjectNotSet, QStringLiteral("Object variable not set")};
  Variant r;
  Error e = object->InvokeEx(dispid, kind, args, r);
  // On an error the caller's result is reset to a default Variant, so a partly filled one doesn't
  // get out.
  if (result) *result = e ? Variant() : r;
  return e;
}

Error InvokeByName(Dispatch* object, const QString& name, InvokeKind kind, std::vector<Variant> args, Variant* result) {
  if (!object) return {ErrorNumber::ObjectNotSet, QStringLiteral("Object variable not set")};
  const int id = object->GetIdOfName(name);
  if (id == kUnknownDispId) return {ErrorNumber::MemberNotFound, QStringLiteral("Object doesn't support this property or method")};
  return Invoke(object, id, kind, std::move(args), result);
}

MemberNames::MemberNames(std::initializer_list<std::pair<const char*, int>> members) {
  members_.reserve(members.size());
  for (const auto& [name, id] : members) members_.emplace_back(QString::fromLatin1(name), id);
}

// Searches in the order given; of names that differ only in case, the first wins.
int MemberNames::Find(const QString& name) const {
  for (const auto& [n, id] : members_)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return id;
  return kUnknownDispId;
}

}  // namespace platform::com
