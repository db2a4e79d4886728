// TypInfo.h - published-property tables: for each class, the properties a form file
// stores, with their kind, accessors and streaming default, the inherited ones first.
//
//   template <>
//   const TClassInfo* ClassInfoOf<TyBar>() {
//       static const TClassInfo info = TClassBuilder<TyBar>("TyBar", ClassInfoOf<TyBrick>())
//                                          .Int("Length", &TyBar::Length, &TyBar::SetLength, 0)
//                                          .Enum("Kind", &TyBar::Kind, &TyBar::SetKind, ScrollBarKindIdents,
//                                          sbHorizontal) .Object("Origin", &TyBar::Origin) .Publish({"OnClick",
//                                          "TabStop"}) .Creatable();
//       return &info;
//   }
//
// A property at its default is not written; a property without a default always is.
// Strings, handler names and component names default to empty.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

enum class TPropKind {
    Integer,      // a number, or one of Idents when it has a name (colours, cursors)
    Boolean,      // True or False
    Enumeration,  // one of Idents
    Set,          // a bit per element of Idents (element value = bit number)
    String,
    Object,     // a property object whose own properties are stored; filled in place
    Bitmap,     // a TBitmap stored as BMP bytes; read into a new bitmap given to SetObject
    Event,      // the name of an event handler, kept as it is
    Component,  // the name of another component, kept as it is
};

// A named ordinal value: an enumeration element, a colour (clRed), a cursor (crDrag).
struct TIdent {
    const char* Name;
    long long Value;
};
using TIdentList = std::vector<TIdent>;

extern const TIdentList ColorIdents;  // the TColor constants of Graphics.h
extern const TIdentList BooleanIdents;

// The positions and sizes a window can have: its messages carry them in 16 bits.
constexpr long long kMinWindowPosition = -32768, kMaxWindowPosition = 32767, kMaxWindowSize = 32767;

struct TClassInfo;

struct TPropInfo {
    AnsiString Name;
    TPropKind Kind = TPropKind::Integer;
    // Integer, Boolean, Enumeration and Set values.
    std::function<long long(TObject*)> GetOrd;
    std::function<void(TObject*, long long)> SetOrd;
    // String, Event and Component values.
    std::function<AnsiString(TObject*)> GetStr;
    std::function<void(TObject*, const AnsiString&)> SetStr;
    // Object: the property object. Bitmap: the bitmap, and its setter, which copies.
    std::function<TPersistent*(TObject*)> GetObject;
    std::function<void(TObject*, TPersistent*)> SetObject;
    std::optional<long long> Default;  // ordinal kinds; none: always written
    // Integer: the numbers a form file may give, by default those of the setter's type.
    long long Min = std::numeric_limits<long long>::min();
    long long Max = std::numeric_limits<long long>::max();
    std::function<bool(TObject*)> Stored;     // none: stored
    const TIdentList* Idents = nullptr;       // the names of Enumeration and Set elements, or an Integer's names
    const TClassInfo* ObjectClass = nullptr;  // Object: the property object's table
};

// A class's table. Unpublished holds properties a descendant may publish by name
// (the platform's Action, Anchors, OnDragDrop, ...), the inherited ones included.
struct TClassInfo {
    AnsiString Name;
    const TClassInfo* Parent = nullptr;
    std::vector<TPropInfo> Published;
    std::vector<TPropInfo> Unpublished;
    // Makes a component of the class; null for a class that is not made by name.
    TComponent* (*Create)(TComponent* owner) = nullptr;
    bool (*IsInstance)(const TObject* object) = nullptr;

    // The published property of that name (case-insensitive), or null.
    const TPropInfo* Find(const AnsiString& name) const;
    bool InheritsFrom(const TClassInfo* other) const;
};

// The table of class T; each class that has one defines this specialisation beside it.
template <class T>
const TClassInfo* ClassInfoOf();

// Builds the table of class C: the parent's tables copied, then each call adds or
// (same name) replaces a property in place.
template <class C>
class TClassBuilder {
public:
    TClassBuilder(const char* name, const TClassInfo* parent) {
        info_.Name = name;
        info_.Parent = parent;
        if (parent) {
            info_.Published = parent->Published;
            info_.Unpublished = parent->Unpublished;
        }
        info_.IsInstance = [](const TObject* object) { return dynamic_cast<const C*>(object) != nullptr; };
    }

    // An ordinal read by `get` and written by `set` (members of C or its bases).
    template <class G, class S>
    TClassBuilder& Int(const char* name, G get, S set, std::optional<long long> def,
                       const TIdentList* idents = nullptr) {
        return Add(Ordinal(TPropKind::Integer, name, get, set, def, idents));
    }
    template <class G, class S>
    TClassBuilder& Bool(const char* name, G get, S set, std::optional<bool> def) {
        return Add(Ordinal(TPropKind::Boolean, name, get, set, def ? std::optional<long long>(*def) : std::nullopt,
                           &BooleanIdents));
    }
    template <class G, class S>
    TClassBuilder& Enum(const char* name, G get, S set, const TIdentList& idents, std::optional<long long> def) {
        return Add(Ordinal(TPropKind::Enumeration, name, get, set, def, &idents));
    }
    // A Set<E> property; `def` holds a bit per element.
    template <class E, class G, class S>
    TClassBuilder& SetOf(const char* name, G get, S set, const TIdentList& idents, std::optional<long long> def) {
        TPropInfo p = Named(TPropKind::Set, name);
        p.Default = def;
        p.Idents = &idents;
        p.GetOrd = [get, &idents](TObject* o) {
            const Set<E> value = std::invoke(get, static_cast<C*>(o));
            long long bits = 0;
            for (const TIdent& ident : idents)
                if (value.Contains(static_cast<E>(ident.Value))) bits |= 1LL << ident.Value;
            return bits;
        };
        p.SetOrd = [set, &idents](TObject* o, long long bits) {
            Set<E> value;
            for (const TIdent& ident : idents)
                if (bits >> ident.Value & 1) value << static_cast<E>(ident.Value);
            std::invoke(set, static_cast<C*>(o), value);
        };
        return Add(std::move(p));
    }
    template <class G, class S>
    TClassBuilder& Str(const char* name, G get, S set) {
        TPropInfo p = Named(TPropKind::String, name);
        p.GetStr = [get](TObject* o) { return AnsiString(std::invoke(get, static_cast<C*>(o))); };
        p.SetStr = [set](TObject* o, const AnsiString& v) { std::invoke(set, static_cast<C*>(o), v); };
        return Add(std::move(p));
    }
    // A property object returned by `get`; the reader fills it in place.
    template <class G>
    TClassBuilder& Object(const char* name, G get) {
        using T = std::remove_pointer_t<std::decay_t<std::invoke_result_t<G, C*>>>;
        return ObjectOf(name, get, ClassInfoOf<T>());
    }
    // A bitmap read by `get` and copied in by `set`.
    template <class G, class S>
    TClassBuilder& Bitmap(const char* name, G get, S set) {
        TPropInfo p = Named(TPropKind::Bitmap, name);
        p.GetObject = [get](TObject* o) -> TPersistent* { return std::invoke(get, static_cast<C*>(o)); };
        p.SetObject = [set](TObject* o, TPersistent* v) {
            std::invoke(set, static_cast<C*>(o), static_cast<TBitmap*>(v));
        };
        return Add(std::move(p));
    }
    // A property object of the table `cls` returned by `get`.
    template <class G>
    TClassBuilder& ObjectOf(const char* name, G get, const TClassInfo* cls) {
        TPropInfo p = Named(TPropKind::Object, name);
        p.GetObject = [get](TObject* o) -> TPersistent* { return std::invoke(get, static_cast<C*>(o)); };
        p.ObjectClass = cls;
        return Add(std::move(p));
    }
    // A value kept by the component itself (StoredValue under `key`, the name when
    // null) and acted on by nothing here.
    TClassBuilder& Plain(TPropKind kind, const char* name, std::optional<long long> def = std::nullopt,
                         const TIdentList* idents = nullptr, const char* key = nullptr);

    // Makes the properties added from here on unpublished (until Published()).
    TClassBuilder& Unpublished() {
        hidden_ = true;
        return *this;
    }
    TClassBuilder& Published() {
        hidden_ = false;
        return *this;
    }
    // Publishes unpublished properties of the ancestors, in the order given.
    TClassBuilder& Publish(const std::vector<const char*>& names);
    // Only numbers from min to max are read (the last property added).
    TClassBuilder& Range(long long min, long long max) {
        last_->Min = min;
        last_->Max = max;
        return *this;
    }
    // Only stored while `stored` holds for the object (the last property added).
    TClassBuilder& StoredWhen(std::function<bool(TObject*)> stored) {
        last_->Stored = std::move(stored);
        return *this;
    }
    // Components of the class are made by name.
    TClassBuilder& Creatable() {
        info_.Create = [](TComponent* owner) -> TComponent* { return new C(owner); };
        return *this;
    }

    operator TClassInfo() const { return info_; }

private:
    static TPropInfo Named(TPropKind kind, const char* name) {
        TPropInfo p;
        p.Name = name;
        p.Kind = kind;
        return p;
    }
    template <class G, class S>
    static TPropInfo Ordinal(TPropKind kind, const char* name, G get, S set, std::optional<long long> def,
                             const TIdentList* idents) {
        using V = std::decay_t<std::invoke_result_t<G, C*>>;
        using Number =
            typename std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>, std::enable_if<true, V>>::type;
        TPropInfo p = Named(kind, name);
        p.Default = def;
        p.Idents = idents;
        if constexpr (std::is_integral_v<Number> && sizeof(Number) < sizeof(long long)) {
            p.Min = std::numeric_limits<Number>::min();
            p.Max = std::numeric_limits<Number>::max();
        }
        p.GetOrd = [get](TObject* o) { return static_cast<long long>(std::invoke(get, static_cast<C*>(o))); };
        p.SetOrd = [set](TObject* o, long long v) { std::invoke(set, static_cast<C*>(o), static_cast<V>(v)); };
        return p;
    }
    TClassBuilder& Add(TPropInfo p) {
        std::vector<TPropInfo>& list = hidden_ ? info_.Unpublished : info_.Published;
        last_ = Place(list, std::move(p));
        return *this;
    }
    static TPropInfo* Place(std::vector<TPropInfo>& list, TPropInfo p);

    TClassInfo info_;
    bool hidden_ = false;
    TPropInfo* last_ = nullptr;
};

// The ordinal kept as StoredValue text, or `def` (0 without one) when none is kept.
long long StoredOrdinal(TObject* component, const AnsiString& name, std::optional<long long> def);

template <class C>
TClassBuilder<C>& TClassBuilder<C>::Plain(TPropKind kind, const char* name, std::optional<long long> def,
                                          const TIdentList* idents, const char* storedKey) {
    TPropInfo p = Named(kind, name);
    p.Default = def;
    p.Idents = idents;
    const AnsiString key = storedKey ? storedKey : name;
    p.GetOrd = [key, def](TObject* o) { return StoredOrdinal(o, key, def); };
    p.SetOrd = [key](TObject* o, long long v) { static_cast<C*>(o)->SetStoredValue(key, AnsiString(v)); };
    p.GetStr = [key](TObject* o) { return static_cast<C*>(o)->StoredValue(key); };
    p.SetStr = [key](TObject* o, const AnsiString& v) { static_cast<C*>(o)->SetStoredValue(key, v); };
    return Add(std::move(p));
}

template <class C>
TClassBuilder<C>& TClassBuilder<C>::Publish(const std::vector<const char*>& names) {
    for (const char* name : names) {
        TPropInfo* found = nullptr;
        for (TPropInfo& p : info_.Unpublished)
            if (lstrcmpiA(p.Name.c_str(), name) == 0) found = &p;
        if (!found) throw Exception(info_.Name + " publishes " + name + ", which no ancestor has");
        last_ = Place(info_.Published, *found);
    }
    return *this;
}

template <class C>
TPropInfo* TClassBuilder<C>::Place(std::vector<TPropInfo>& list, TPropInfo p) {
    for (TPropInfo& q : list)
        if (lstrcmpiA(q.Name.c_str(), p.Name.c_str()) == 0) {
            q = std::move(p);
            return &q;
        }
    list.push_back(std::move(p));
    return &list.back();
}
