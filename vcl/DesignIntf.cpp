/*
 * Keeps one process-wide registry of component classes and palette pages, and builds the property
 * tables of the library's own classes. Registration goes through Registry::Add, which keeps class
 * names unique, so the lookups by name and by object both search one list, while the pages hold
 * their own lists of the same pointers. Each ClassInfoOf specialisation keeps its table in a
 * function-local static and hands its ancestor's table to the builder, so asking for a derived
 * class first builds the ancestors. The registry compares classes by the addresses of these
 * tables, so a class must return the same pointer at each call.
 */
#include "vcl/DesignIntf.h"

#include <algorithm>

const TIdentList AlignIdents = {{"alNone", 0},  {"alTop", 1},    {"alBottom", 2}, {"alLeft", 3},
                                {"alRight", 4}, {"alClient", 5}, {"alCustom", 6}};
const TIdentList BevelIdents = {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}};
const TIdentList CheckBoxStateIdents = {{"cbUnchecked", cbUnchecked}, {"cbChecked", cbChecked}, {"cbGrayed", cbGrayed}};
const TIdentList AnchorIdents = {{"akLeft", 0}, {"akTop", 1}, {"akRight", 2}, {"akBottom", 3}};
// The values have a gap: -5 has no name here, so an entry's position cannot stand for its value.
const TIdentList CursorIdents = {{"crDefault", 0},     {"crNone", -1},     {"crArrow", -2},      {"crCross", -3},
                                 {"crIBeam", -4},      {"crSizeNESW", -6}, {"crSizeNS", -7},     {"crSizeNWSE", -8},
                                 {"crSizeWE", -9},     {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12},
                                 {"crNoDrop", -13},    {"crHSplit", -14},  {"crVSplit", -15},    {"crMultiDrag", -16},
                                 {"crSQLWait", -17},   {"crNo", -18},      {"crAppStart", -19},  {"crHelp", -20},
                                 {"crHandPoint", -21}, {"crSizeAll", -22}};
const TIdentList ScrollBarKindIdents = {{"sbHorizontal", sbHorizontal}, {"sbVertical", sbVertical}};
const TIdentList DragKindIdents = {{"dkDrag", 0}, {"dkDock", 1}};
const TIdentList DragModeIdents = {{"dmManual", 0}, {"dmAutomatic", 1}};
const TIdentList FontStyleIdents = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};

namespace {
// A set's default is a mask with one bit per identifier value: akLeft is 0 and gives 1, akTop is 1
// and gives 2, so the default is 3.
constexpr long long kAnchorsLeftTop = 1 << 0 | 1 << 1;
// Must equal crDrag in CursorIdents: DragCursor takes its default from here and its names from
// that table.
constexpr long long kCrDrag = -12;

// A class appears once on a page but may be on several pages.
struct Page {
    AnsiString name;
    std::vector<TComponentClass> classes;
};

struct Registry {
    std::vector<TComponentClass> classes;
    std::vector<Page> pages;

    // Runs inside the first call of registry(), so building these two tables must not call
    // registry() again: that would re-enter the initialisation of its static.
    Registry() : classes{ClassInfoOf<TForm>(), ClassInfoOf<TPanel>()} {}

    // The test for the same pointer has to come first, because the name search would otherwise
    // find the class itself and refuse a harmless second registration. The name search ignores
    // case, so TFoo and TFOO count as the same name.
    void Add(TComponentClass cls) {
        if (std::find(classes.begin(), classes.end(), cls) != classes.end()) return;
        if (FindClassInfo(cls->Name)) throw Exception("Another class is registered as " + cls->Name);
        classes.push_back(cls);
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// The platform's events, all kept as handler names.
template <class C>
void addEvents(TClassBuilder<C>& builder, std::initializer_list<const char*> names) {
    for (const char* name : names) builder.Plain(TPropKind::Event, name);
}
}  // namespace

// `highIndex` is the last index, not a count: 0 registers one class, and -1 registers none but
// still makes the page.
void RegisterComponents(const AnsiString& page, const TComponentClass* classes, int highIndex) {
    Registry& r = registry();
    auto found = std::find_if(r.pages.begin(), r.pages.end(), [&](const Page& p) { return p.name == page; });
    // Growing the vector invalidates `found`, so it is set again from the iterator that insert
    // returns.
    if (found == r.pages.end()) found = r.pages.insert(r.pages.end(), Page{page, {}});
    for (int i = 0; i <= highIndex; ++i) {
        // Add comes before the page is touched, so a class refused for its name never gets onto
        // the page. The classes before it in the array stay registered.
        r.Add(classes[i]);
        // Checked apart from Add, which also accepts a class registered before on another page or
        // on none.
        if (std::find(found->classes.begin(), found->classes.end(), classes[i]) == found->classes.end())
            found->classes.push_back(classes[i]);
    }
}

void RegisterClass(TComponentClass cls) {
    registry().Add(cls);
}

std::vector<AnsiString> PalettePages() {
    std::vector<AnsiString> names;
    for (const Page& p : registry().pages) names.push_back(p.name);
    return names;
}

// Returns a copy, so the caller can keep it while more classes are registered; an unknown page
// gives an empty list.
std::vector<TComponentClass> PaletteClasses(const AnsiString& page) {
    for (const Page& p : registry().pages)
        if (p.name == page) return p.classes;
    return {};
}

// At most one class can match, because Add refuses a second class whose name differs only in case.
TComponentClass FindClassInfo(const AnsiString& name) {
    for (TComponentClass cls : registry().classes)
        if (lstrcmpiA(cls->Name.c_str(), name.c_str()) == 0) return cls;
    return nullptr;
}

TComponentClass ClassInfoOfObject(const TObject* object) {
    TComponentClass best = nullptr;
    // The result does not depend on the order of registration. With TPanel and a class derived
    // from it both registered, an object of the derived class matches both: the derived one
    // replaces TPanel if it comes later, and TPanel cannot replace it if it came earlier.
    for (TComponentClass cls : registry().classes)
        if (cls->IsInstance(object) && (!best || cls->InheritsFrom(best))) best = cls;
    return best;
}

TComponent* CreateComponent(const AnsiString& className, TComponent* owner) {
    // A registered class may have no Create function; it gets the same exception as an unknown
    // name.
    TComponentClass cls = FindClassInfo(className);
    if (!cls || !cls->Create) throw EClassNotFound("Class " + className + " not found");
    return cls->Create(owner);
}

template <>
const TClassInfo* ClassInfoOf<TComponent>() {
    static const TClassInfo info =
        TClassBuilder<TComponent>("TComponent", nullptr).Int("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
    return &info;
}

template <>
const TClassInfo* ClassInfoOf<TFont>() {
    // Size is given no default, while Color and Style have one: clWindowText and the empty set.
    static const TClassInfo info = TClassBuilder<TFont>("TFont", nullptr)
                                       .Int("Color", &TFont::Color, &TFont::SetColor, clWindowText, &ColorIdents)
                                       .Str("Name", &TFont::Name, &TFont::SetName)
                                       .Int("Size", &TFont::Size, &TFont::SetSize, std::nullopt)
                                       .SetOf<TFontStyle>("Style", &TFont::Style, &TFont::SetStyle, FontStyleIdents, 0);
    return &info;
}

namespace {
// A control's size limits, kept as plain values of the control.
const TClassInfo* sizeConstraintsInfo() {
    // The builder works on TControl because the Constraints property returns the control itself.
    // The "Constraints." prefix sets these values apart from the control's other plain values.
    static const TClassInfo info = TClassBuilder<TControl>("TSizeConstraints", nullptr)
                                       .Plain(TPropKind::Integer, "MaxHeight", 0, nullptr, "Constraints.MaxHeight")
                                       .Plain(TPropKind::Integer, "MaxWidth", 0, nullptr, "Constraints.MaxWidth")
                                       .Plain(TPropKind::Integer, "MinHeight", 0, nullptr, "Constraints.MinHeight")
                                       .Plain(TPropKind::Integer, "MinWidth", 0, nullptr, "Constraints.MinWidth");
    return &info;
}
}  // namespace

template <>
const TClassInfo* ClassInfoOf<TControl>() {
    TClassBuilder<TControl> b("TControl", ClassInfoOf<TComponent>());
    // Range and StoredWhen apply to the property added just before them. The properties up to Hint
    // are published for descendants as they stand; those after Unpublished() appear only where a
    // derived class names them in Publish, as TPanel does. Font is stored only while the control
    // does not follow its parent's font, so an inherited font is not written out as the control's
    // own.
    b.Int("Left", &TControl::Left, &TControl::SetLeft, std::nullopt)
        .Range(kMinWindowPosition, kMaxWindowPosition)
        .Int("Top", &TControl::Top, &TControl::SetTop, std::nullopt)
        .Range(kMinWindowPosition, kMaxWindowPosition)
        .Int("Width", &TControl::Width, &TControl::SetWidth, std::nullopt)
        .Range(0, kMaxWindowSize)
        .Int("Height", &TControl::Height, &TControl::SetHeight, std::nullopt)
        .Range(0, kMaxWindowSize)
        .Plain(TPropKind::Integer, "Cursor", 0, &CursorIdents)
        .Str("Hint", &TControl::Hint, &TControl::SetHint)
        .Unpublished()
        .Plain(TPropKind::Component, "Action")
        .Plain(TPropKind::Enumeration, "Align", 0, &AlignIdents)
        .Plain(TPropKind::Set, "Anchors", kAnchorsLeftTop, &AnchorIdents)
        .Str("Caption", &TControl::GetText, &TControl::SetText)
        .Int("Color", &TControl::Color, &TControl::SetColor, clBtnFace, &ColorIdents)
        .ObjectOf(
            "Constraints", [](TControl* c) -> TPersistent* { return c; }, sizeConstraintsInfo())
        .Plain(TPropKind::Integer, "DragCursor", kCrDrag, &CursorIdents)
        .Plain(TPropKind::Enumeration, "DragKind", 0, &DragKindIdents)
        .Plain(TPropKind::Enumeration, "DragMode", 0, &DragModeIdents)
        .Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
        .Object("Font", &TControl::Font)
        .StoredWhen([](TObject* o) { return !static_cast<TControl*>(o)->ParentFont(); })
        .Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
        .Plain(TPropKind::Boolean, "ParentShowHint", 1, &BooleanIdents)
        .Plain(TPropKind::Component, "PopupMenu")
        .Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
        .Bool("Visible", &TControl::Visible, &TControl::SetVisible, true);
    // Added after Unpublished(), so a derived class has to publish the events by name too.
    addEvents(b, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag",
                  "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize", "OnStartDock", "OnStartDrag"});
    // Each call fills a new builder, but only the first call's result initialises the static, so
    // the returned address stays the same.
    static const TClassInfo info = b;
    return &info;
}

template <>
const TClassInfo* ClassInfoOf<TWinControl>() {
    TClassBuilder<TWinControl> b("TWinControl", ClassInfoOf<TControl>());
    // Unpublished() comes first, so a descendant has to name whatever it wants of this class's own
    // properties and events.
    b.Unpublished()
        .Plain(TPropKind::Integer, "HelpContext", 0)
        .Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, std::nullopt)
        .Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false);
    addEvents(b, {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
    static const TClassInfo info = b;
    return &info;
}

template <>
const TClassInfo* ClassInfoOf<TPanel>() {
    // Publish picks up entries declared by the ancestors. BevelOuter stands between the two calls
    // to keep the properties in alphabetical order, with the events after them. Action and
    // HelpContext are not named and so stay unpublished. Creatable() lets CreateComponent make a
    // panel from its name.
    static const TClassInfo info =
        TClassBuilder<TPanel>("TPanel", ClassInfoOf<TWinControl>())
            .Publish({"Align", "Anchors"})
            .Enum("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, BevelIdents, bvRaised)
            .Publish({"Caption",     "Color",       "Constraints", "DragCursor",     "DragKind",       "DragMode",
                      "Enabled",     "Font",        "ParentFont",  "ParentShowHint", "PopupMenu",      "ShowHint",
                      "TabOrder",    "TabStop",     "Visible",     "OnClick",        "OnContextPopup", "OnDblClick",
                      "OnDragDrop",  "OnDragOver",  "OnEndDock",   "OnEndDrag",      "OnEnter",        "OnExit",
                      "OnMouseDown", "OnMouseMove", "OnMouseUp",   "OnResize",       "OnStartDock",    "OnStartDrag"})
            .Creatable();
    return &info;
}

template <>
const TClassInfo* ClassInfoOf<TForm>() {
    // Visible gets an entry of its own because a form's default is false, where TControl's is
    // true.
    static const TClassInfo info = TClassBuilder<TForm>("TForm", ClassInfoOf<TWinControl>())
                                       .Publish({"Caption", "Color", "Font", "ParentFont"})
                                       .Bool("Visible", &TForm::Visible, &TForm::SetVisible, false);
    return &info;
}
