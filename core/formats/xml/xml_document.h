// SPDX-License-Identifier: MIT
#pragma once
// XML documents of records, read and written from the records' one field description
// (core/formats/record.h) the way the platform's XmlSerializer does it.
//
//   auto pack = vornix::xml::ReadDocument<PackInfoFile>(text);    // throws formats::FormatError
//   std::string text = vornix::xml::WriteDocument(pack);
//
// The document's root element is the record's short type name. Every field is a child element
// of its own name holding the value as text; a list is an element named after the field with
// one child per item, named after the item type (the record's short name; "string", "int",
// "boolean", "dateTime", ... for primitives; "ArrayOfString" for a list of lists). Fields
// flagged NotInXml are neither written nor read.
//
// Reading, as the platform's reader does: children in any order; unknown elements and
// attributes skipped, as are elements that declare another default namespace; a field missing
// keeps the value the record was built with; a repeated field: the first wins, while repeated
// list elements add up; "<uid/>" is the empty string, but an empty number or date-time is an
// error; white space around a string is kept; xsi:nil="true" makes a nullable value, a record
// pointer or a list entry empty. A malformed document, a wrong root, a bad number, boolean or
// date-time is a formats::FormatError naming the element ("PackInfoFile/items/PackInfoItem[2]/date")
// with its line and column.
//
// Writing, as XmlSerializer.Serialize(Stream) does (WriteOptions selects the other entry
// points' forms): fields in declaration order; an empty string or list is "<name />"; a null
// record pointer and a nullopt std::optional<std::string> or std::optional<std::vector<X>> are
// left out; a null list entry or nullopt value is written with xsi:nil="true".
//
// Beyond the field types of record.h, std::optional<std::string> stands for a string that may
// be null and std::optional<std::vector<X>> for a list that may be null (read back as an empty
// list when the element is missing, as the platform does). Enumerations are written and read as
// their numbers: the field description carries no member names. Several fields sharing one
// object are written once per field; a record that contains itself is refused.
//
// For documents too large to hold (the image pack), StreamDocument reads one list item at a
// time; see there for its memory use.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/formats/format_error.h"
#include "core/formats/record.h"
#include "core/formats/xml/xml_node.h"
#include "host/base/date_time.h"
#include "host/base/guid.h"

namespace vornix::xml {

namespace detail {

template <class T> struct IsVectorT : std::false_type {};
template <class X, class A> struct IsVectorT<std::vector<X, A>> : std::true_type {};
template <class T> concept Vector = IsVectorT<T>::value;

template <class T> struct IsOptionalT : std::false_type {};
template <class X> struct IsOptionalT<std::optional<X>> : std::true_type {};
template <class T> concept Optional = IsOptionalT<T>::value;

template <class T> struct IsOptionalVectorT : std::false_type {};
template <class X, class A> struct IsOptionalVectorT<std::optional<std::vector<X, A>>> : std::true_type {};
// A field read as a list: repeated elements add up.
template <class T> concept ListField = Vector<T> || IsOptionalVectorT<T>::value;

template <class T> struct IsSharedT : std::false_type {};
template <class R> struct IsSharedT<std::shared_ptr<R>> : std::true_type {};
template <class T> concept SharedRecord = IsSharedT<T>::value && formats::Record<typename T::element_type>;

template <class T>
concept Primitive = std::same_as<T, bool> || std::same_as<T, std::int8_t> || std::same_as<T, std::uint8_t> ||
                    std::same_as<T, std::int16_t> || std::same_as<T, std::uint16_t> ||
                    std::same_as<T, std::int32_t> || std::same_as<T, std::uint32_t> ||
                    std::same_as<T, std::int64_t> || std::same_as<T, std::uint64_t> || std::same_as<T, float> ||
                    std::same_as<T, double> || std::same_as<T, char16_t> || std::same_as<T, host::DateTime> ||
                    std::same_as<T, host::TimeSpan> || std::same_as<T, host::Guid>;

// A value written as element text.
template <class T>
concept Scalar = Primitive<T> || formats::RecordEnum<T> || std::same_as<T, std::string>;

// Item element names of lists, as XmlSerializer names the item types.
template <class T>
std::string ItemName() {
  if constexpr (Optional<T>) {
    return ItemName<typename T::value_type>();
  } else if constexpr (SharedRecord<T>) {
    return std::string(formats::ShortNameOf<typename T::element_type>());
  } else if constexpr (formats::Record<T>) {
    return std::string(formats::ShortNameOf<T>());
  } else if constexpr (Vector<T>) {
    std::string inner = ItemName<typename T::value_type>();
    if (!inner.empty() && inner[0] >= 'a' && inner[0] <= 'z') inner[0] = static_cast<char>(inner[0] - 'a' + 'A');
    return "ArrayOf" + inner;
  } else if constexpr (formats::RecordEnum<T>) {
    return std::string(formats::ShortName(RecordEnumName(T{})));
  } else if constexpr (std::same_as<T, std::string>) {
    return "string";
  } else if constexpr (std::same_as<T, bool>) {
    return "boolean";
  } else if constexpr (std::same_as<T, std::int8_t>) {
    return "byte";
  } else if constexpr (std::same_as<T, std::uint8_t>) {
    return "unsignedByte";
  } else if constexpr (std::same_as<T, std::int16_t>) {
    return "short";
  } else if constexpr (std::same_as<T, std::uint16_t>) {
    return "unsignedShort";
  } else if constexpr (std::same_as<T, std::int32_t>) {
    return "int";
  } else if constexpr (std::same_as<T, std::uint32_t>) {
    return "unsignedInt";
  } else if constexpr (std::same_as<T, std::int64_t>) {
    return "long";
  } else if constexpr (std::same_as<T, std::uint64_t>) {
    return "unsignedLong";
  } else if constexpr (std::same_as<T, float>) {
    return "float";
  } else if constexpr (std::same_as<T, double>) {
    return "double";
  } else if constexpr (std::same_as<T, char16_t>) {
    return "char";
  } else if constexpr (std::same_as<T, host::DateTime>) {
    return "dateTime";
  } else if constexpr (std::same_as<T, host::TimeSpan>) {
    return "TimeSpan";
  } else if constexpr (std::same_as<T, host::Guid>) {
    return "guid";
  } else {
    static_assert(sizeof(T) == 0, "field type not supported in XML documents");
  }
}

// What a reader needs beside the element: the text for line numbers and the element path.
class ReadContext {
 public:
  static constexpr int kMaxDepth = 64;

  explicit ReadContext(std::string_view source, int lineShift = 0) : source_(source), lineShift_(lineShift) {}

  std::size_t Push(std::string_view name, std::size_t index = 0) {
    std::size_t mark = path_.size();
    if (!path_.empty()) path_ += '/';
    path_ += name;
    if (index) path_ += "[" + std::to_string(index) + "]";
    return mark;
  }
  void Pop(std::size_t mark) { path_.resize(mark); }
  void Enter(Element at) {
    if (++depth_ > kMaxDepth) Fail(at, "records nested too deeply");
  }
  void Leave() { depth_--; }

  [[noreturn]] void Fail(Element at, const std::string& what) const {
    throw formats::FormatError("XML element '" + path_ + "' (" + LineAndColumn(source_, at.Offset(), lineShift_) +
                               "): " + what);
  }

 private:
  std::string_view source_;
  int lineShift_;
  std::string path_;
  int depth_ = 0;
};

std::string Quoted(std::string_view text);  // the text in quotes, shortened when long

template <class T>
constexpr std::string_view ValueKind() {
  if constexpr (std::same_as<T, bool>) {
    return "Boolean";
  } else if constexpr (std::same_as<T, host::DateTime>) {
    return "date-time";
  } else if constexpr (std::same_as<T, host::TimeSpan>) {
    return "duration";
  } else if constexpr (std::same_as<T, host::Guid>) {
    return "GUID";
  } else if constexpr (std::same_as<T, float> || std::same_as<T, double>) {
    return "number";
  } else {
    return "integer for this field";
  }
}

template <class T> void ReadMember(ReadContext& ctx, Element parent, std::string_view name, T& field);
template <class T> void ReadValue(ReadContext& ctx, Element e, T& field);
template <class T> void ReadItems(ReadContext& ctx, Element list, T& items);

struct ReadVisitor {
  ReadContext& ctx;
  Element element;
  template <class F>
  void operator()(std::string_view name, F& field, unsigned flags = formats::NoFlags) {
    if (flags & formats::NotInXml) return;
    ReadMember(ctx, element, name, field);
  }
};

template <formats::Record R>
void ReadRecord(ReadContext& ctx, Element e, R& record) {
  ctx.Enter(e);
  ReadVisitor v{ctx, e};
  record.Visit(v);
  ctx.Leave();
}

template <class T>
void ReadValue(ReadContext& ctx, Element e, T& field) {
  if constexpr (Optional<T>) {
    if (e.IsNil()) {
      field.reset();
    } else {
      typename T::value_type v{};
      ReadValue(ctx, e, v);
      field = std::move(v);
    }
  } else if constexpr (SharedRecord<T>) {
    if (e.IsNil()) {
      field.reset();
    } else {
      auto p = std::make_shared<typename T::element_type>();
      ReadRecord(ctx, e, *p);
      field = std::move(p);
    }
  } else if constexpr (formats::Record<T>) {
    ReadRecord(ctx, e, field);
  } else if constexpr (Vector<T>) {
    ReadItems(ctx, e, field);
  } else if constexpr (Scalar<T>) {
    std::string text;
    if (!e.TextContent(text)) ctx.Fail(e, "holds elements where a value was expected");
    if constexpr (std::same_as<T, std::string>) {
      field = std::move(text);
    } else if constexpr (formats::RecordEnum<T>) {
      std::underlying_type_t<T> n{};
      if (!ParseValue(text, n)) ctx.Fail(e, Quoted(text) + " is not a valid enumeration number");
      field = static_cast<T>(n);
    } else {
      T v{};
      if (!ParseValue(text, v)) ctx.Fail(e, Quoted(text) + " is not a valid " + std::string(ValueKind<T>()));
      field = v;
    }
  } else {
    static_assert(sizeof(T) == 0, "field type not supported in XML documents");
  }
}

template <class T>
void ReadItems(ReadContext& ctx, Element list, T& items) {
  using Item = typename T::value_type;
  const std::string name = ItemName<Item>();
  std::size_t index = 0;
  for (Element c = list.FirstChild(name); c; c = c.NextSibling(name)) {
    auto mark = ctx.Push(name, ++index);
    Item item{};
    ReadValue(ctx, c, item);
    items.push_back(std::move(item));
    ctx.Pop(mark);
  }
}

template <class T>
void ReadMember(ReadContext& ctx, Element parent, std::string_view name, T& field) {
  if constexpr (ListField<T>) {
    // Every element of a list's name adds its items; a missing list reads as an empty one.
    auto& items = [&]() -> auto& {
      if constexpr (Vector<T>) {
        return field;
      } else {
        if (!field) field.emplace();
        return *field;
      }
    }();
    for (Element e = parent.FirstChild(name); e; e = e.NextSibling(name)) {
      auto mark = ctx.Push(name);
      ReadItems(ctx, e, items);
      ctx.Pop(mark);
    }
  } else {
    // The first element wins; later ones of the same name are unknown to the platform's reader.
    if (Element e = parent.FirstChild(name)) {
      auto mark = ctx.Push(name);
      ReadValue(ctx, e, field);
      ctx.Pop(mark);
    }
  }
}

template <class T> void WriteValue(Writer& w, std::string_view name, const T& value, bool asItem);

struct WriteVisitor {
  Writer& w;
  template <class F>
  void operator()(std::string_view name, F& field, unsigned flags = formats::NoFlags) {
    if (flags & formats::NotInXml) return;
    WriteValue(w, name, field, false);
  }
};

template <formats::Record R>
void WriteRecordBody(Writer& w, const R& record) {
  WriteVisitor v{w};
  // Visit is shared with the readers and so not const; writing only reads the fields.
  const_cast<R&>(record).Visit(v);
}

template <class T>
void WriteValue(Writer& w, std::string_view name, const T& value, bool asItem) {
  if constexpr (Optional<T>) {
    using V = typename T::value_type;
    if (value) {
      WriteValue(w, name, *value, asItem);
    } else if (asItem || !(std::same_as<V, std::string> || Vector<V>)) {
      // A missing value (or list entry) is written as nil; a missing string or list member is
      // left out, as the platform does for its reference-type members.
      w.StartElement(name);
      w.NilAttribute();
      w.EndElement(name);
    }
  } else if constexpr (SharedRecord<T>) {
    if (value) {
      w.EnterObject(value.get());
      w.StartElement(name);
      WriteRecordBody(w, *value);
      w.EndElement(name);
      w.LeaveObject();
    } else if (asItem) {
      w.StartElement(name);
      w.NilAttribute();
      w.EndElement(name);
    }
  } else if constexpr (formats::Record<T>) {
    w.StartElement(name);
    WriteRecordBody(w, value);
    w.EndElement(name);
  } else if constexpr (Vector<T>) {
    using Item = typename T::value_type;
    const std::string itemName = ItemName<Item>();
    w.StartElement(name);
    for (const auto& item : value) WriteValue(w, itemName, item, true);
    w.EndElement(name);
  } else if constexpr (std::same_as<T, std::string>) {
    w.StartElement(name);
    w.Text(value);
    w.EndElement(name);
  } else if constexpr (formats::RecordEnum<T>) {
    std::string text;
    AppendValue(text, static_cast<std::underlying_type_t<T>>(value));
    w.StartElement(name);
    w.Text(text);
    w.EndElement(name);
  } else if constexpr (Primitive<T>) {
    std::string text;
    AppendValue(text, value);
    w.StartElement(name);
    w.Text(text);
    w.EndElement(name);
  } else {
    static_assert(sizeof(T) == 0, "field type not supported in XML documents");
  }
}

[[noreturn]] void FailRoot(std::string_view source, Element root, std::string_view expected);

template <formats::Record T>
void WriteDocumentTo(Writer& w, const T& record) {
  const std::string_view root = formats::ShortNameOf<T>();
  w.StartDocument(root);
  WriteRecordBody(w, record);
  w.EndElement(root);
}

// ---- Streaming -------------------------------------------------------------------------

// One element cut out of a stream and parsed on its own.
struct Fragment {
  enum class Kind { RootChild, Item } kind = Kind::RootChild;
  std::string text;            // the element inside a wrapper that repeats the namespace declarations
  std::optional<ParsedDocument> document;
  Element element;
  int lineShift = 0;           // lines before the element's first line in the stream
  std::size_t itemIndex = 0;   // 1, 2, ... for items
};

class ListScanner {
 public:
  ListScanner(std::istream& in, std::string_view rootName, std::string_view listName, std::string_view itemName,
              std::vector<std::string> rootFields, std::size_t chunkSize);
  ~ListScanner();
  ListScanner(const ListScanner&) = delete;
  ListScanner& operator=(const ListScanner&) = delete;
  // The next wanted root child or list item; false once the document has ended.
  bool Next(Fragment& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct FieldNames {
  std::vector<std::string> names;
  std::string_view except;
  template <class F>
  void operator()(std::string_view name, F&, unsigned flags = formats::NoFlags) {
    if (!(flags & formats::NotInXml) && name != except) names.emplace_back(name);
  }
};

// Reads one root child into the record: the field of its name, the first occurrence only
// unless the field is a list.
struct FragmentVisitor {
  ReadContext& ctx;
  Element wrapper;
  std::string_view name;
  std::vector<std::string>& seen;
  template <class F>
  void operator()(std::string_view fieldName, F& field, unsigned flags = formats::NoFlags) {
    if ((flags & formats::NotInXml) || fieldName != name) return;
    if constexpr (!ListField<F>) {
      for (const auto& s : seen)
        if (s == fieldName) return;
      seen.emplace_back(fieldName);
    }
    ReadMember(ctx, wrapper, fieldName, field);
  }
};

}  // namespace detail

template <formats::Record T>
T ReadDocument(std::string_view xmlText) {
  ParsedDocument doc(xmlText);
  Element root = doc.Root();
  const std::string_view expected = formats::ShortNameOf<T>();
  if (root.Name() != expected || !root.DeclaredNamespace().empty()) detail::FailRoot(xmlText, root, expected);
  T record{};
  detail::ReadContext ctx(xmlText);
  ctx.Push(expected);
  detail::ReadRecord(ctx, root, record);
  return record;
}

template <formats::Record T>
std::string WriteDocument(const T& record, const WriteOptions& options = {}) {
  Writer w(options);
  detail::WriteDocumentTo(w, record);
  return w.Finish();
}

// Writes in pieces to the stream; throws formats::FormatError when the stream fails.
template <formats::Record T>
void WriteDocument(std::ostream& out, const T& record, const WriteOptions& options = {}) {
  Writer w(options, &out);
  detail::WriteDocumentTo(w, record);
  w.Finish();
}

// Reads a document whose root is a Root record and hands the items of its list field
// `listField` to onItem(Item&) one at a time, in document order; they are not stored in
// `root`. Every other field of the root is read into `root` under the same rules as
// ReadDocument, wherever it stands (before, between or after the list elements). Items marked
// xsi:nil are passed over.
//
// Memory: the text is read in chunks of chunkSize bytes; only the element being read (one
// item, or one root field) is held, as text and as a small parsed document, and it is
// released before the next one is read. Elements nobody asked for are skimmed without being
// kept. So the peak is about three times the largest item (its text, its parse, the record
// built from it), whatever the size of the document. The document is checked to be well-formed
// as it passes; an error (FormatError) can therefore come after some items were delivered.
template <formats::Record Root, formats::Record Item, class OnItem>
void StreamDocument(std::istream& in, Root& root, std::string_view listField, OnItem&& onItem,
                    std::size_t chunkSize = 64 * 1024) {
  const std::string_view rootName = formats::ShortNameOf<Root>();
  const std::string itemName(formats::ShortNameOf<Item>());
  detail::FieldNames fields{{}, listField};
  root.Visit(fields);
  detail::ListScanner scanner(in, rootName, listField, itemName, std::move(fields.names), chunkSize);
  std::vector<std::string> seen;
  detail::Fragment f;
  while (scanner.Next(f)) {
    detail::ReadContext ctx(f.text, f.lineShift);
    ctx.Push(rootName);
    if (f.kind == detail::Fragment::Kind::Item) {
      if (f.element.IsNil()) continue;
      ctx.Push(listField);
      ctx.Push(itemName, f.itemIndex);
      Item item{};
      detail::ReadRecord(ctx, f.element, item);
      onItem(item);
    } else {
      detail::FragmentVisitor v{ctx, f.document->Root(), f.element.Name(), seen};
      root.Visit(v);
    }
  }
}

}  // namespace vornix::xml
