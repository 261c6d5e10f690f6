// SPDX-License-Identifier: MIT
#include "core/formats/nrbf/wire.h"

namespace vornix::nrbf::wire {

using detail::Kind;
using detail::TypeInfo;

std::string NetTypeName(const TypeInfo& t) {
  switch (t.kind) {
    case Kind::Bool: return "System.Boolean";
    case Kind::Int8: return "System.SByte";
    case Kind::UInt8: return "System.Byte";
    case Kind::Int16: return "System.Int16";
    case Kind::UInt16: return "System.UInt16";
    case Kind::Int32: return "System.Int32";
    case Kind::UInt32: return "System.UInt32";
    case Kind::Int64: return "System.Int64";
    case Kind::UInt64: return "System.UInt64";
    case Kind::Float: return "System.Single";
    case Kind::Double: return "System.Double";
    case Kind::Char: return "System.Char";
    case Kind::DateTime: return "System.DateTime";
    case Kind::TimeSpan: return "System.TimeSpan";
    case Kind::String: return "System.String";
    case Kind::Guid: return std::string(kGuidName);
    // The prefix ends in two open brackets, one for the argument list and one for the argument,
    // whose own name holds commas; "]]" closes both.
    case Kind::Optional: return std::string(kNullablePrefix) + QualifiedName(*t.element) + "]]";
    case Kind::List: return std::string(kListPrefix) + QualifiedName(*t.element) + "]]";
    case Kind::Enum:
    case Kind::Record: return std::string(t.typeName);
    // On the wire a pointer is just a reference to its record class, so it takes the record's
    // name.
    case Kind::Pointer: return std::string(t.element->typeName);
  }
  return {};
}

std::string_view AssemblyOf(const TypeInfo& t) {
  switch (t.kind) {
    case Kind::Enum:
    case Kind::Record: return t.libraryName;
    case Kind::Pointer: return t.element->libraryName;
    // Lists and optionals land here even when their element is a game type; that assembly appears
    // only inside the brackets.
    default: return kMscorlib;
  }
}

std::string QualifiedName(const TypeInfo& t) {
  std::string s = NetTypeName(t);
  s += ", ";
  s += AssemblyOf(t);
  return s;
}

std::string_view AssemblySimpleName(std::string_view fullName) {
  // Without a comma, find gives npos and substr keeps the whole text. The result views fullName
  // and must not outlive it.
  auto comma = fullName.find(',');
  auto name = fullName.substr(0, comma);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  return name;
}

std::string_view RecordTypeName(std::uint8_t code) {
  switch (static_cast<RecordType>(code)) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  // Codes outside the enumeration end here, such as 18 to 20.
  return "unknown";
}

}  // namespace vornix::nrbf::wire
