/*
 * Turns a component tree into text and text back into components, both driven by the tables of
 * published properties. Writer checks that the root and what it owns can be written, then recurses
 * through the containers, appending to one string. Reading has three stages: Parser builds a tree
 * of ObjectNode, TReader::Plan resolves it into a flat list of Target with converted values, and
 * TReader::Apply creates components and calls the property setters. Syntax, class, property and
 * value faults surface in the first two stages, before Apply touches a component, so a new check
 * belongs there. Line numbers travel from the parser through each stage for the error messages.
 */
#include "vcl/FormFiles.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// lstrcmpiA ignores case, so the keywords, class names, component names and identifiers compared
// here may be written in any case.
bool sameText(const AnsiString& a, const char* b) {
    return lstrcmpiA(a.c_str(), b) == 0;
}

// The first entry with the value wins. A null table gives null, which makes ordinalText fall back
// to the number.
const TIdent* identByValue(const TIdentList* idents, long long value) {
    if (idents)
        for (const TIdent& ident : *idents)
            if (ident.Value == value) return &ident;
    return nullptr;
}

const TIdent* identByName(const TIdentList* idents, const AnsiString& name) {
    if (idents)
        for (const TIdent& ident : *idents)
            if (sameText(name, ident.Name)) return &ident;
    return nullptr;
}

// ---- Writing ----

AnsiString quoted(const AnsiString& text) {
    std::string out;
    // True while the output stands inside an open quote. Printable ASCII goes in quotes and other
    // bytes become #code between them: the text It's, a line feed and x gives 'It''s'#10'x', which
    // Parser::String reads back.
    bool inQuotes = false;
    for (char ch : text.str()) {
        // Without the unsigned cast a byte of 128 or more could be negative where char is signed,
        // and its code would come out with a minus sign.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = c >= 32 && c < 127;
        // A quote is due just where a printable run starts or ends, so the same line both opens
        // and closes.
        if (plain != inQuotes) {
            out += '\'';
            inQuotes = plain;
        }
        if (!plain)
            out += "#" + std::to_string(c);
        else
            out += c == '\'' ? std::string("''") : std::string(1, ch);
    }
    if (inQuotes) out += '\'';
    return out;
}

// Gives the text that ordinalValue later parses: a bracketed list for a set, otherwise the
// identifier of the value, or its digits when the table has none.
AnsiString ordinalText(const TPropInfo& p, long long value) {
    if (p.Kind == TPropKind::Set) {
        // Each identifier's Value is a bit position: a set value of 5 lists the identifiers with
        // the values 0 and 2. A size above 1 means that something already follows the bracket, so
        // a comma is needed. A bit without an identifier leaves no trace in the text.
        std::string out = "[";
        if (p.Idents)
            for (const TIdent& ident : *p.Idents)
                if (value >> ident.Value & 1) out += std::string(out.size() > 1 ? ", " : "") + ident.Name;
        return out + "]";
    }
    if (const TIdent* ident = identByValue(p.Idents, value)) return ident->Name;
    return AnsiString(value);
}

// Serves one call of Write, since out_ is appended to and not cleared.
class Writer {
public:
    explicit Writer(TComponent* root) : root_(root) {}

    AnsiString Write() {
        TComponentClass cls = ClassInfoOfObject(root_);
        if (!cls) throw Exception("The class " + root_->ClassName() + " is not registered");
        // These checks run before any output, and WriteObject relies on them: it passes the result
        // of FindClassInfo on without testing it for null.
        for (int i = 0; i < root_->ComponentCount(); ++i) {
            TComponent* c = root_->Components(i);
            if (c->Name().IsEmpty()) throw Exception("A component of class " + c->ClassName() + " has no name");
            if (!FindClassInfo(c->ClassName()))
                throw Exception("The class " + c->ClassName() + " of " + c->Name() + " is not registered");
        }
        WriteObject(root_, cls, 0);
        return out_;
    }

private:
    // The written component a component is nested in: its parent control when that is
    // written, else the root.
    TComponent* Container(TComponent* c) const {
        auto* control = dynamic_cast<TControl*>(c);
        TComponent* parent = control ? control->Parent() : nullptr;
        // A parent counts as written when it is the root or is owned by the root. A button on a
        // panel that the root owns is nested in the panel; a control whose parent has another
        // owner is placed directly under the root.
        return parent && (parent == root_ || parent->Owner() == root_) ? parent : root_;
    }

    // Writes one object and, by recursion, what is nested in it. Each level scans the root's whole
    // component list and picks those whose Container is this one, so siblings keep the order of
    // that list and each component lands in one place.
    void WriteObject(TComponent* c, TComponentClass cls, int indent) {
        const std::string pad(static_cast<size_t>(indent), ' ');
        out_ += pad + "object " + c->Name().str() + ": " + c->ClassName().str() + "\n";
        WriteProperties(c, cls, "", indent + 2);
        for (int i = 0; i < root_->ComponentCount(); ++i) {
            TComponent* child = root_->Components(i);
            if (Container(child) == c) WriteObject(child, FindClassInfo(child->ClassName()), indent + 2);
        }
        out_ += pad + "end\n";
    }

    // Property objects recurse with a longer prefix but the same indent, because the dotted path
    // alone carries the nesting: prefix "Appearance." and property Check give "Appearance.Check.".
    void WriteProperties(TObject* object, TComponentClass cls, const std::string& prefix, int indent) {
        const std::string pad(static_cast<size_t>(indent), ' ');
        for (const TPropInfo& p : cls->Published) {
            // Stored is optional. When it refuses a property object, the whole subtree of that
            // object is left out.
            if (p.Stored && !p.Stored(object)) continue;
            const std::string name = prefix + p.Name.str();
            switch (p.Kind) {
                case TPropKind::Object:
                    if (TPersistent* sub = p.GetObject(object)) WriteProperties(sub, p.ObjectClass, name + ".", indent);
                    break;
                case TPropKind::Bitmap:
                    WriteBitmap(static_cast<TBitmap*>(p.GetObject(object)), pad + name, pad + "  ");
                    break;
                case TPropKind::String:
                case TPropKind::Event:
                case TPropKind::Component: {
                    const AnsiString value = p.GetStr(object);
                    // An empty value yields no line at all. Event and component names go out bare,
                    // because the reader expects an identifier for them and a quoted text just for
                    // strings.
                    if (value.IsEmpty()) break;
                    out_ += pad + name + " = " + (p.Kind == TPropKind::String ? quoted(value) : value).str() + "\n";
                    break;
                }
                default: {
                    const long long value = p.GetOrd(object);
                    // A property without a Default is written whatever its value.
                    if (p.Default && *p.Default == value) break;
                    out_ += pad + name + " = " + ordinalText(p, value).str() + "\n";
                }
            }
        }
    }

    // Puts 32 bytes, that is 64 digits, on a line; the first break comes right after the brace
    // because 0 % 32 is 0. A missing or empty bitmap writes nothing.
    void WriteBitmap(TBitmap* bitmap, const std::string& head, const std::string& pad) {
        if (!bitmap || bitmap->Empty()) return;
        TMemoryStream stream;
        bitmap->SaveToStream(&stream);
        static const char digits[] = "0123456789ABCDEF";
        out_ += head + " = {";
        // Unsigned bytes keep the shift below within 0 to 15, the range of the digits table. The
        // byte 77 gives 77 >> 4 = 4 and 77 & 15 = 13, hence "4D".
        const auto* bytes = reinterpret_cast<const unsigned char*>(stream.Memory());
        const long long size = stream.Size();
        for (long long i = 0; i < size; ++i) {
            if (i % 32 == 0) out_ += "\n" + pad;
            out_ += digits[bytes[i] >> 4];
            out_ += digits[bytes[i] & 15];
        }
        out_ += "}\n";
    }

    TComponent* root_;
    std::string out_;
};

// ---- Reading: the text as a tree ----

struct Value {
    // Tells which of the members below holds the value; the others keep their initial state.
    enum Type { Number, Ident, String, List, Binary } type = Number;
    long long number = 0;
    AnsiString text;                   // Ident, String
    std::vector<AnsiString> items;     // List
    std::vector<unsigned char> bytes;  // Binary
};

struct PropertyLine {
    // The name as written, dots included; resolve splits it.
    AnsiString path;
    Value value;
    int line = 0;
};

struct ObjectNode {
    AnsiString name, className;
    int line = 0;
    std::vector<PropertyLine> properties;
    std::vector<ObjectNode> children;
};

// Being noreturn, it can end a branch or a switch case without a return or break after it.
[[noreturn]] void fail(int line, const AnsiString& message) {
    throw EFormFileError(AnsiString().sprintf("Line %d: ", line) + message);
}

// The most objects a file nests, the root included: reading and planning recurse once
// an object.
constexpr int kMaxNesting = 64;

// A recursive descent parser over one position, pos_, and the line counter line_. It checks syntax
// only; whether classes and properties exist is decided later in TReader::Plan and resolve.
class Parser {
public:
    explicit Parser(const std::string& text) : s_(text) {}

    ObjectNode Parse() {
        ObjectNode root = Object();
        SkipSpace();
        if (pos_ < s_.size()) fail(line_, "Text after the end of the root object");
        return root;
    }

private:
    // Together with Binary this is where line breaks are passed and counted; strings refuse them.
    // Any new code that moves pos_ over a line break must raise line_ too, or later messages name
    // the wrong line.
    void SkipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])))
            if (s_[pos_++] == '\n') ++line_;
    }
    // Skips white space and peeks; the character itself stays unread, so callers step over it
    // themselves.
    bool At(char c) {
        SkipSpace();
        return pos_ < s_.size() && s_[pos_] == c;
    }
    void Expect(char c) {
        if (!At(c)) fail(line_, AnsiString("'") + AnsiString(c) + "' expected");
        ++pos_;
    }
    // The dot belongs to a word, so a path such as Font.Color arrives as one piece.
    static bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }
    AnsiString Word(const char* what) {
        SkipSpace();
        const size_t start = pos_;
        // The first character must be a letter or an underscore. Otherwise pos_ does not move,
        // which the next check takes as a missing word.
        if (pos_ < s_.size() && (std::isalpha(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
            while (pos_ < s_.size() && wordChar(s_[pos_])) ++pos_;
        if (pos_ == start) fail(line_, AnsiString(what) + " expected");
        return AnsiString(s_.substr(start, pos_ - start));
    }

    ObjectNode Object(int depth = 1) {
        ObjectNode node;
        if (!sameText(Word("'object'"), "object")) fail(line_, "'object' expected");
        node.line = line_;
        // The root has depth 1, so depth 64 still passes and 65 fails. Testing before the
        // recursion below bounds the stack that a deeply nested text can use, here and in
        // TReader::Plan.
        if (depth > kMaxNesting) fail(line_, AnsiString().sprintf("Objects nested more than %d deep", kMaxNesting));
        node.name = Word("Component name");
        Expect(':');
        node.className = Word("Class name");
        for (;;) {
            // White space goes first so that mark and markLine point at the word itself: one
            // serves for stepping back, the other as the line of the property.
            SkipSpace();
            const size_t mark = pos_;
            const int markLine = line_;
            const AnsiString word = Word("Property name, 'object' or 'end'");
            if (sameText(word, "end")) return node;
            // The nested call reads the keyword itself, so position and line are both put back to
            // its start.
            if (sameText(word, "object")) {
                pos_ = mark;
                line_ = markLine;
                node.children.push_back(Object(depth + 1));
                continue;
            }
            PropertyLine p;
            p.path = word;
            p.line = markLine;
            Expect('=');
            p.value = ParseValue();
            node.properties.push_back(std::move(p));
        }
    }

    // The first character decides the kind of value. At the end of the text it is '\0', which fits
    // none of the branches and ends in "Value expected".
    Value ParseValue() {
        SkipSpace();
        Value v;
        const char c = pos_ < s_.size() ? s_[pos_] : '\0';
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            const size_t start = pos_++;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            const std::string digits = s_.substr(start, pos_ - start);
            // Twelve characters, the sign included, always fit a long long, so stoll cannot
            // overflow. A lone minus sign would make it throw, hence the first test.
            if (digits == "-" || digits.size() > 12) fail(line_, "Invalid number " + AnsiString(digits));
            v.number = std::stoll(digits);
        } else if (c == '\'' || c == '#') {
            v.type = Value::String;
            v.text = String();
        } else if (c == '[') {
            v.type = Value::List;
            ++pos_;
            // "[]" is a valid empty list, while a comma must be followed by another word. Both
            // ways out leave pos_ on the closing bracket, which is stepped over after the loop.
            if (!At(']'))
                for (;;) {
                    v.items.push_back(Word("Set element"));
                    if (At(']')) break;
                    Expect(',');
                }
            ++pos_;
        } else if (c == '{') {
            v.type = Value::Binary;
            v.bytes = Binary();
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            v.type = Value::Ident;
            v.text = Word("Value");
        } else {
            fail(line_, "Value expected");
        }
        return v;
    }

    // Joins quoted pieces and #codes that touch each other; the first other character, a space
    // included, ends the string. Thus 'ab'#10'c' gives four characters.
    AnsiString String() {
        std::string out;
        while (pos_ < s_.size() && (s_[pos_] == '\'' || s_[pos_] == '#')) {
            if (s_[pos_] == '#') {
                const size_t start = ++pos_;
                while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
                // The length is tested before stoi runs, so the conversion stays small: #255
                // passes, while #256 and #0010 fail.
                if (pos_ == start || pos_ - start > 3 || std::stoi(s_.substr(start, pos_ - start)) > 255)
                    fail(line_, "Invalid character code");
                out += static_cast<char>(std::stoi(s_.substr(start, pos_ - start)));
                continue;
            }
            for (++pos_;; ++pos_) {
                if (pos_ >= s_.size() || s_[pos_] == '\n') fail(line_, "Unterminated string");
                // Of a doubled quote the first is skipped and the second appended below; a single
                // one ends the piece.
                if (s_[pos_] == '\'') {
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'')
                        ++pos_;
                    else
                        break;
                }
                out += s_[pos_];
            }
            ++pos_;
        }
        return AnsiString(out);
    }

    std::vector<unsigned char> Binary() {
        std::vector<unsigned char> bytes;
        // The first digit of an unfinished byte, or -1 when none is pending. It survives white
        // space, so a byte may even be split across two lines.
        int high = -1;
        for (++pos_;; ++pos_) {
            if (pos_ >= s_.size()) fail(line_, "Unterminated binary value");
            const char c = s_[pos_];
            if (c == '}') break;
            if (c == '\n') ++line_;
            if (std::isspace(static_cast<unsigned char>(c))) continue;
            if (!std::isxdigit(static_cast<unsigned char>(c))) fail(line_, "Invalid hexadecimal digit");
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
            // Two digits make a byte, the high one first: '4' then 'D' gives 4 << 4 | 13 = 77.
            if (high < 0) {
                high = digit;
            } else {
                bytes.push_back(static_cast<unsigned char>(high << 4 | digit));
                high = -1;
            }
        }
        if (high >= 0) fail(line_, "Odd number of hexadecimal digits");
        ++pos_;
        return bytes;
    }

    // A reference, so the text must outlive the parser.
    const std::string& s_;
    size_t pos_ = 0;
    int line_ = 1;
};

// ---- Reading: checked settings ----

// One property line, resolved against the tables and converted: the property objects
// on the way, the property, and its value.
struct Setting {
    // The last entry is the property to set and those before it are property objects to pass
    // through. The Kind of the last one tells which of ordinal, text and bitmap is in use. The
    // pointers lead into the class tables, which must stay in place until Apply is done.
    std::vector<const TPropInfo*> chain;
    long long ordinal = 0;
    AnsiString text;
    // Owned here, which makes a Setting movable but not copyable.
    std::unique_ptr<TBitmap> bitmap;
    int line = 0;
};

// One object of the file: the component it is (null: made when applied) and its settings.
struct Target {
    // Found by name among what the root owns, or the root itself.
    TComponent* existing = nullptr;
    TComponentClass cls = nullptr;
    AnsiString name;
    int container = -1;  // index of the target it is nested in; -1 for the root
    std::vector<Setting> settings;
    // Filled by Apply when the target's turn comes; targets nested in this one then read it as
    // their parent.
    TComponent* component = nullptr;
};

long long ordinalValue(const TPropInfo& p, const Value& v, int line) {
    // Does not return, as fail throws; the declared result type merely lets it stand in return
    // statements and conditional expressions.
    auto invalid = [&](const AnsiString& what) -> long long {
        fail(line, "Invalid value " + what + " for the property " + p.Name);
    };
    switch (p.Kind) {
        case TPropKind::Set: {
            if (v.type != Value::List) return invalid("(a set expected)");
            long long bits = 0;
            for (const AnsiString& item : v.items) {
                const TIdent* ident = identByName(p.Idents, item);
                if (!ident) return invalid(item);
                // The identifier's value is a bit number: values 0 and 2 give 1 | 4 = 5. Naming an
                // element twice changes nothing.
                bits |= 1LL << ident->Value;
            }
            return bits;
        }
        case TPropKind::Integer:
            if (v.type == Value::Number) {
                // Min and Max themselves are allowed.
                if (v.number < p.Min || v.number > p.Max)
                    return invalid(AnsiString(v.number) + " (from " + AnsiString(p.Min) + " to " + AnsiString(p.Max) +
                                   ")");
                return v.number;
            }
            [[fallthrough]];
        // Reached by an Integer given as something other than a number, and by the remaining
        // ordinal kinds, which take a name from their table and no number.
        default: {
            if (v.type != Value::Ident) return invalid("(a name expected)");
            const TIdent* ident = identByName(p.Idents, v.text);
            return ident ? ident->Value : invalid(v.text);
        }
    }
}

// Follows the dotted path through the class tables without touching an object, then converts the
// value. For Appearance.Check.RaisedBmp it looks up Appearance in the component's class, Check in
// the class of that property, and RaisedBmp in the next, leaving a chain of three.
Setting resolve(TComponentClass componentClass, const PropertyLine& line) {
    Setting s;
    s.line = line.line;
    const std::string& path = line.path.str();
    TComponentClass cls = componentClass;
    size_t start = 0;
    for (;;) {
        const size_t dot = path.find('.', start);
        const AnsiString part(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        const TPropInfo* p = cls ? cls->Find(part) : nullptr;
        if (!p) fail(line.line, "Property " + line.path + " does not exist in " + componentClass->Name);
        s.chain.push_back(p);
        if (dot == std::string::npos) break;
        // A dot after a property that is not an object leaves no class to search, so the next part
        // is reported as not existing.
        cls = p->Kind == TPropKind::Object ? p->ObjectClass : nullptr;
        start = dot + 1;
    }
    const TPropInfo& p = *s.chain.back();
    const Value& v = line.value;
    switch (p.Kind) {
        case TPropKind::Object:
            fail(line.line, "The property " + line.path + " is an object: give its properties");
        case TPropKind::String:
            if (v.type != Value::String) fail(line.line, "A string expected for the property " + line.path);
            s.text = v.text;
            break;
        case TPropKind::Event:
        case TPropKind::Component:
            if (v.type != Value::Ident) fail(line.line, "A name expected for the property " + line.path);
            s.text = v.text;
            break;
        case TPropKind::Bitmap: {
            if (v.type != Value::Binary) fail(line.line, "Bitmap bytes expected for the property " + line.path);
            TMemoryStream stream;
            stream.Write(v.bytes.data(), static_cast<long>(v.bytes.size()));
            // Writing left the position at the end, and loading reads from the current position.
            stream.Seek(0, TStream::soFromBeginning);
            s.bitmap = std::make_unique<TBitmap>();
            // Decoding here rather than in Apply means that a damaged bitmap is reported, with the
            // line of its property, before any component changes.
            try {
                s.bitmap->LoadFromStream(&stream);
            } catch (const EInvalidGraphic& e) {
                fail(line.line, e.Message());
            }
            break;
        }
        default:
            s.ordinal = ordinalValue(p, v, line.line);
    }
    return s;
}

}  // namespace

// Sets and clears csLoading, which only it may.
class TReader {
public:
    explicit TReader(TComponent* root) : root_(root) {}

    void Read(const ObjectNode& tree) {
        // Tested before planning, because the root is given by the caller and its properties are
        // resolved against its own class.
        if (!sameText(tree.className, root_->ClassName().c_str()))
            fail(tree.line, "The form file holds a " + tree.className + ", not a " + root_->ClassName());
        TComponentClass cls = ClassInfoOfObject(root_);
        if (!cls) fail(tree.line, "The class " + root_->ClassName() + " is not registered");
        Plan(tree, root_, cls, -1);
        Apply();
    }

private:
    // Appends a node and then its children, so a container stands in targets_ before what it
    // contains. Apply depends on this order to find the parent already made.
    void Plan(const ObjectNode& node, TComponent* existing, TComponentClass cls, int container) {
        Target t;
        t.existing = existing;
        t.cls = cls;
        t.name = node.name;
        t.container = container;
        for (const PropertyLine& line : node.properties) t.settings.push_back(resolve(cls, line));
        // An index, not a reference, because the recursion below grows targets_ and may move its
        // elements.
        const int index = static_cast<int>(targets_.size());
        targets_.push_back(std::move(t));
        for (const ObjectNode& child : node.children) {
            // Compares with all targets planned so far, not just siblings, since one owner holds
            // them all. The root, whose container is -1, is left out.
            for (const Target& other : targets_)
                if (other.container >= 0 && sameText(other.name, child.name.c_str()))
                    fail(child.line, "The name " + child.name + " is used twice");
            TComponent* found = root_->FindComponent(child.name);
            TComponentClass childClass = FindClassInfo(child.className);
            // Two cases in one test: a component that the root already owns must have the class
            // named in the text, while a new one needs a registered class with a Create function.
            if (found ? !sameText(found->ClassName(), child.className.c_str()) : !childClass || !childClass->Create)
                fail(child.line, found ? child.name + " is a " + found->ClassName() + ", not a " + child.className
                                       : "Class " + child.className + " not found");
            if (found && !childClass) childClass = ClassInfoOfObject(found);
            Plan(child, found, childClass, index);
        }
    }

    void Apply() {
        // Its destructor calls Loaded for each component collected so far, whether Apply ends
        // normally or a setter throws, so none is left waiting for it.
        struct LoadingScope {
            std::vector<TComponent*> components;
            ~LoadingScope() {
                for (TComponent* c : components) c->Loaded();
            }
        } loading;
        for (Target& t : targets_) {
            t.component = t.existing ? t.existing : t.cls->Create(root_);
            t.component->state_ << csLoading;
            // Listed before its name, parent and properties are set, so a failure in any of those
            // still leads to Loaded.
            loading.components.push_back(t.component);
            // Existing components already answer to this name. The root also counts as existing,
            // so the name that the text gives it is not applied.
            if (!t.existing) t.component->SetName(t.name);
            // The container has a smaller index, so its component is already filled in. The parent
            // is set before the properties, for existing controls as well; a component that is not
            // a control, or whose container is no TWinControl, just gets its settings.
            if (t.container >= 0) {
                auto* control = dynamic_cast<TControl*>(t.component);
                auto* parent = dynamic_cast<TWinControl*>(targets_[static_cast<size_t>(t.container)].component);
                if (control && parent) control->SetParent(parent);
            }
            for (const Setting& s : t.settings) Set(t.component, s);
        }
    }

    static void Set(TObject* object, const Setting& s) {
        try {
            // Stops one short of the end to reach the object that holds the property: a chain of
            // three calls GetObject twice.
            for (size_t i = 0; i + 1 < s.chain.size(); ++i) object = s.chain[i]->GetObject(object);
            const TPropInfo& p = *s.chain.back();
            switch (p.Kind) {
                case TPropKind::Bitmap:
                    p.SetObject(object, s.bitmap.get());
                    break;
                case TPropKind::String:
                case TPropKind::Event:
                case TPropKind::Component:
                    p.SetStr(object, s.text);
                    break;
                default:
                    p.SetOrd(object, s.ordinal);
            }
        } catch (const EFormFileError&) {
            // This error already carries its line, so it passes unchanged. As it derives from
            // Exception, its handler must stand before the general one, which would add a second
            // line number.
            throw;
        } catch (const Exception& e) {
            fail(s.line, e.Message());
        }
    }

    TComponent* root_;
    std::vector<Target> targets_;
};

AnsiString WriteComponentText(TComponent* root) {
    return Writer(root).Write();
}

// The text is parsed completely before Read starts. Parser's reference to it stays good because
// the parameter outlives the whole expression.
void ReadComponentText(const AnsiString& text, TComponent* root) {
    TReader(root).Read(Parser(text.str()).Parse());
}
