// The scene's IAccessible: 16 simple push-button children over the main window's client.
#include "win32/accessible.h"

#include "logic/main_window/accessible_scene.h"
#include "win32/main_window.h"
#include "win32/text.h"

namespace zdrhacek::win32 {

namespace {

// Both markers are negative, so a test for slot >= 0 picks out real slots. They stay distinct
// because the scene itself gets answers of its own while an unknown child gets E_INVALIDARG.
constexpr int Self = -1, Invalid = -2;

// Hands out a newly allocated BSTR that the caller must free. A null result is reported as out of
// memory; an empty string still allocates, so it counts as success.
HRESULT text(std::string_view utf8, BSTR* out) {
    const std::wstring w = widen(utf8);
    *out = SysAllocString(w.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Besides child ids this also carries role and state codes, since all of them travel as VT_I4.
void setChild(VARIANT* v, long id) {
    v->vt = VT_I4;
    v->lVal = id;
}

} // namespace

// The object starts with one reference, which belongs to whoever created it. If the system's
// standard object cannot be had, standard_ stays null, and the methods that lean on it test for
// that.
SceneAccessible::SceneAccessible(MainWindow& window, HWND hwnd) : window_(&window), hwnd_(hwnd) {
    CreateStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                              reinterpret_cast<void**>(&standard_));
}

SceneAccessible::~SceneAccessible() {
    Disconnect();
}

// Can run more than once: the destructor calls it again after the window has, and the null check
// keeps the standard object from being released twice. The COM object itself lives on until its
// last reference goes.
void SceneAccessible::Disconnect() {
    window_ = nullptr;
    if (standard_) {
        standard_->Release();
        standard_ = nullptr;
    }
}

// Turns a client's child id into a slot index, which the other methods use to validate their
// argument. lVal holds meaning only under VT_I4, so the type is checked first.
int SceneAccessible::slotOf(const VARIANT& child) {
    if (child.vt != VT_I4)
        return Invalid;
    if (child.lVal == CHILDID_SELF)
        return Self;
    // Ids count from 1 and slots from 0: id 1 gives slot 0, id 16 gives slot 15, id 17 gives
    // Invalid.
    return child.lVal >= 1 && child.lVal <= N ? static_cast<int>(child.lVal) - 1 : Invalid;
}

HRESULT SceneAccessible::QueryInterface(REFIID riid, void** out) {
    if (!out)
        return E_POINTER;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) ||
        riid == __uuidof(IAccessible)) {
        *out = static_cast<IAccessible*>(this);
        // The pointer handed out carries its own reference, which the caller releases.
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG SceneAccessible::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

ULONG SceneAccessible::Release() {
    // The count is kept in a local because refs_ no longer exists once the object has deleted
    // itself.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

// Zero says there is no type information to ask for, in keeping with GetTypeInfo's refusal.
HRESULT SceneAccessible::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}
HRESULT SceneAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}
HRESULT SceneAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}
HRESULT SceneAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                UINT*) {
    return E_NOTIMPL;
}

HRESULT SceneAccessible::get_accParent(IDispatch** parent) {
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    return standard_ ? standard_->get_accParent(parent) : S_FALSE;
}

HRESULT SceneAccessible::get_accChildCount(long* count) {
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    *count = N;
    return S_OK;
}

HRESULT SceneAccessible::get_accChild(VARIANT child, IDispatch** out) {
    *out = nullptr;
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    // The slots are simple elements: the parent answers for them.
    return slotOf(child) >= 0 ? S_FALSE : E_INVALIDARG;
}

HRESULT SceneAccessible::get_accName(VARIANT child, BSTR* name) {
    *name = nullptr;
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    const int slot = slotOf(child);
    if (slot == Invalid)
        return E_INVALIDARG;
    return slot == Self ? text(accessible::SceneName, name)
                        : text(accessible::SlotName(slot), name);
}

HRESULT SceneAccessible::get_accValue(VARIANT child, BSTR* value) {
    *value = nullptr;
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    // A valid child still has no value to report, which is a different answer from a child that
    // does not exist.
    return slotOf(child) == Invalid ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
}

HRESULT SceneAccessible::get_accDescription(VARIANT child, BSTR* description) {
    *description = nullptr;
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    const int slot = slotOf(child);
    if (slot == Invalid)
        return E_INVALIDARG;
    if (slot == Self)
        return S_FALSE;
    // Self and Invalid have returned by now, so the index is 0 to 15 and the cast cannot wrap a
    // negative number.
    return text(accessible::SlotDescription(window_->Views()[static_cast<std::size_t>(slot)]),
                description);
}

HRESULT SceneAccessible::get_accRole(VARIANT child, VARIANT* role) {
    VariantInit(role);
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    const int slot = slotOf(child);
    if (slot == Invalid)
        return E_INVALIDARG;
    setChild(role, slot == Self ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_PUSHBUTTON);
    return S_OK;
}

HRESULT SceneAccessible::get_accState(VARIANT child, VARIANT* state) {
    VariantInit(state);
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    const int slot = slotOf(child);
    if (slot == Invalid)
        return E_INVALIDARG;
    if (slot == Self)
        return standard_ ? standard_->get_accState(child, state) : S_FALSE;
    long s = STATE_SYSTEM_FOCUSABLE;
    // Slots have no window handles of their own, so a slot counts as focused only when the main
    // window holds the keyboard focus and its cursor is on that slot.
    if (GetFocus() == hwnd_ && window_->Cursor().Slot() == slot)
        s |= STATE_SYSTEM_FOCUSED;
    setChild(state, s);
    return S_OK;
}

HRESULT SceneAccessible::get_accHelp(VARIANT, BSTR* help) {
    *help = nullptr;
    return window_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT SceneAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    *file = nullptr;
    *topic = 0;
    return window_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT SceneAccessible::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
    *shortcut = nullptr;
    return window_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT SceneAccessible::get_accFocus(VARIANT* child) {
    VariantInit(child);
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    // Without the keyboard focus the result stays VT_EMPTY, so no slot is announced although the
    // cursor still has a position.
    if (GetFocus() != hwnd_)
        return S_FALSE;
    setChild(child, window_->Cursor().Slot() + 1);
    return S_OK;
}

HRESULT SceneAccessible::get_accSelection(VARIANT* children) {
    VariantInit(children);
    return window_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT SceneAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    *action = nullptr;
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    const int slot = slotOf(child);
    if (slot == Invalid)
        return E_INVALIDARG;
    return slot == Self ? S_FALSE : text(accessible::PressActionName, action);
}

HRESULT SceneAccessible::accSelect(long flags, VARIANT child) {
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    const int slot = slotOf(child);
    if (slot == Invalid)
        return E_INVALIDARG;
    // The flags must equal SELFLAG_TAKEFOCUS exactly; a combination with other selection flags is
    // refused, as the slots cannot be selected.
    if (slot == Self || flags != SELFLAG_TAKEFOCUS)
        return DISP_E_MEMBERNOTFOUND;
    // The window takes the keyboard focus first, so its focus handling has run before the cursor
    // moves to the slot.
    SetFocus(hwnd_);
    window_->AccessibleFocus(slot);
    return S_OK;
}

HRESULT SceneAccessible::accLocation(long* x, long* y, long* w, long* h, VARIANT child) {
    *x = *y = *w = *h = 0;
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    const int slot = slotOf(child);
    if (slot == Invalid)
        return E_INVALIDARG;
    if (slot == Self)
        return standard_ ? standard_->accLocation(x, y, w, h, child) : S_FALSE;
    const RECT r = window_->SlotClientRect(slot);
    // Only the corner needs converting to screen coordinates; width and height are differences and
    // come straight from the client rectangle.
    POINT corner{r.left, r.top};
    ClientToScreen(hwnd_, &corner);
    *x = corner.x;
    *y = corner.y;
    *w = r.right - r.left;
    *h = r.bottom - r.top;
    return S_OK;
}

HRESULT SceneAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    VariantInit(end);
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    const int slot = slotOf(start);
    if (slot == Invalid)
        return E_INVALIDARG;
    // Zero means no target, and directions not handled below leave it so.
    long to = 0;
    if (slot == Self) {
        if (direction == NAVDIR_FIRSTCHILD)
            to = 1;
        else if (direction == NAVDIR_LASTCHILD)
            to = N;
        else
            return standard_ ? standard_->accNavigate(direction, start, end) : S_FALSE;
    } else if (direction == NAVDIR_NEXT) {
        // From slot 3, which is child 4, the next child is 5, or slot + 2, and the previous is 3,
        // the slot number itself.
        to = slot + 2;
    } else if (direction == NAVDIR_PREVIOUS) {
        to = slot;
    }
    // Catches both ends: before slot 0 the target is 0, after slot 15 it is 17. Navigation stops
    // there instead of wrapping round.
    if (to < 1 || to > N)
        return S_FALSE;
    setChild(end, to);
    return S_OK;
}

HRESULT SceneAccessible::accHitTest(long x, long y, VARIANT* child) {
    VariantInit(child);
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    // The point arrives in screen coordinates, while the client rectangle and SlotAt work in
    // client ones.
    POINT p{x, y};
    ScreenToClient(hwnd_, &p);
    RECT client;
    GetClientRect(hwnd_, &client);
    if (!PtInRect(&client, p))
        return S_FALSE;
    setChild(child, window_->SlotAt(p.x, p.y) + 1); // 0, the scene itself, off the slots
    return S_OK;
}

HRESULT SceneAccessible::accDoDefaultAction(VARIANT child) {
    if (!window_)
        return CO_E_OBJNOTCONNECTED;
    const int slot = slotOf(child);
    if (slot == Invalid)
        return E_INVALIDARG;
    // Only slots can be pressed, which matches get_accDefaultAction naming no action for the
    // scene.
    if (slot == Self)
        return DISP_E_MEMBERNOTFOUND;
    window_->AccessiblePress(slot);
    return S_OK;
}

// Names come from the shared rules, so clients cannot replace them.
HRESULT SceneAccessible::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}
HRESULT SceneAccessible::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}

} // namespace zdrhacek::win32
