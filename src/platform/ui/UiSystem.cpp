/*
 * Finds what lies under a screen point and turns touches into presses, releases and clicks. A
 * raycast walks the canvases from the topmost down, and each canvas tree against its draw order,
 * to the first graphic hit; the control is then looked up from that graphic. The router remembers
 * each finger's control between down and up, while a direct tap runs the whole sequence at once.
 * Both share one static state, which also holds the focused input field that typed text goes to.
 */
#include "platform/ui/UiSystem.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"

namespace platform {
namespace {

struct Press {
    int fingerId = 0;
    Ref<Selectable> control;
    // A fresh slot has fingerId 0, so this flag, not the id, tells a free slot from a taken one.
    bool used = false;
};

struct UiState {
    std::array<Press, Input::maxTouches> presses{};
    Ref<InputField> focused;
};

UiState& State() {
    static UiState state;
    return state;
}

// Returns the first match in component order, so an object with several graphics answers with the
// earliest one that accepts the point.
Graphic* HitInObject(GameObject& o, Vector2 point) {
    for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->isActiveAndEnabled() && g->raycastTarget && g->Raycast(point)) return g;
    }
    return nullptr;
}

// Reverse draw order: later siblings and children before their parent.
Graphic* HitInTree(GameObject& o, Vector2 point, bool isRoot) {
    // An inactive object rules out its whole subtree.
    if (!o.activeInHierarchy()) return nullptr;
    if (!isRoot && o.GetComponent<Canvas>()) return nullptr;  // a nested canvas is its own root
    const auto& children = o.transform().Children();
    // The index is unsigned, so it is tested before it is lowered: three children are visited as
    // 2, 1, 0, and with none the body never runs.
    for (size_t i = children.size(); i-- > 0;)
        if (Graphic* g = HitInTree(*children[i]->gameObject(), point, false)) return g;
    return HitInObject(o, point);
}

Press* FindPress(int fingerId) {
    for (Press& p : State().presses)
        if (p.used && p.fingerId == fingerId) return &p;
    return nullptr;
}

// A press on nothing arrives here as null, which differs from the focused field too and so also
// ends the edit.
void FocusFollows(Selectable* pressed) {
    InputField* focused = State().focused.get();
    if (focused && pressed != focused) UiSystem::SetFocus(nullptr);  // a tap elsewhere ends the edit
}

class UiInputRouter : public UiInputTarget {
public:
    // Asks for a graphic, not a control, so a touch on a control that is not interactable still
    // counts as a hit.
    bool HitTest(Vector2 point) override { return UiSystem::Raycast(point) != nullptr; }

    void PointerDown(int fingerId, Vector2 point) override {
        Selectable* s = UiSystem::ControlAt(point);
        FocusFollows(s);
        if (!s) return;
        for (Press& p : State().presses) {
            if (p.used) continue;
            p = Press{fingerId, Ref<Selectable>(s), true};
            break;
        }
        s->OnPointerDown();
    }

    void PointerMove(int, Vector2) override {}

    void PointerUp(int fingerId, Vector2 point) override {
        Press* p = FindPress(fingerId);
        if (!p) return;
        // Read before the slot is cleared, because clearing drops the reference. The slot is free
        // again by the time the control's callbacks run.
        Selectable* s = p->control.get();
        *p = Press{};
        if (!s) return;
        s->OnPointerUp();
        // The control is looked up afresh after OnPointerUp, so one that stopped being
        // interactable during the press gets its release but no click.
        if (UiSystem::ControlAt(point) == s) s->OnPointerClick();  // released over the same control
    }

    // Ends the press like PointerUp but without a click, so the control does not stay pressed.
    void PointerCancel(int fingerId) override {
        Press* p = FindPress(fingerId);
        if (!p) return;
        Selectable* s = p->control.get();
        *p = Press{};
        if (s) s->OnPointerUp();
    }
};

UiInputRouter router;

}  // namespace

void UiSystem::Install() { Input::SetUiTarget(&router); }

Graphic* UiSystem::Raycast(Vector2 point) {
    if (!Scene::HasCurrent()) return nullptr;
    const auto& canvases = Scene::Current().Registry<Canvas>();
    // Topmost first: highest sortingOrder, and among equals the later canvas.
    constexpr size_t maxCanvases = 32;
    std::array<Canvas*, maxCanvases> order{};
    size_t n = 0;
    for (Canvas* c : canvases) {
        if (n == maxCanvases) break;
        size_t at = n++;
        // Insertion sort, highest first. The <= moves an equal canvas down behind the newcomer: A,
        // B, C with orders 0, 5, 5 end up as C, B, A.
        while (at > 0 && order[at - 1]->sortingOrder <= c->sortingOrder) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = c;
    }
    // A canvas that contains the point but has no graphic there lets the search go on to the one
    // below.
    for (size_t i = 0; i < n; ++i) {
        Canvas* c = order[i];
        if (!c->pixelRect().Contains(point)) continue;
        if (Graphic* g = HitInTree(*c->gameObject(), point, true)) return g;
    }
    return nullptr;
}

Selectable* UiSystem::ControlAt(Vector2 point) {
    Graphic* g = Raycast(point);
    if (!g) return nullptr;
    Selectable* s = g->GetComponentInParent<Selectable>();
    // The search stops at the control found: if it is not interactable the result is null, and no
    // control further up is tried.
    return s && s->IsInteractable() ? s : nullptr;
}

// Takes no press slot, since down, up and click all go to the same control within this call.
bool UiSystem::Tap(Vector2 point) {
    Selectable* s = ControlAt(point);
    FocusFollows(s);
    if (!s) return false;
    s->OnPointerDown();
    s->OnPointerUp();
    s->OnPointerClick();
    return true;
}

InputField* UiSystem::focusedInputField() { return State().focused.get(); }

void UiSystem::SetFocus(InputField* field) {
    UiState& s = State();
    InputField* old = s.focused.get();
    // Focusing the field that already has focus changes nothing, so its edit is not finished.
    if (old == field) return;
    // Stored before the calls below, so whatever they run already sees the new field as the
    // focused one.
    s.focused = Ref<InputField>(field);
    if (field) field->Refresh();
    if (old) {
        old->Refresh();
        old->FinishEdit();
    }
}

void UiSystem::TextInput(std::string_view utf8) {
    if (InputField* f = focusedInputField()) f->AppendText(utf8);
}
void UiSystem::Backspace() {
    if (InputField* f = focusedInputField()) f->Backspace();
}
void UiSystem::SelectAll() {
    if (InputField* f = focusedInputField()) f->SelectAll();
}
void UiSystem::Submit() {
    if (InputField* f = focusedInputField()) f->Submit();
}

// Drops the state without calling the controls or finishing the edit. A later release of a
// forgotten finger finds no slot and is ignored.
void UiSystem::Reset() {
    UiState& s = State();
    s.presses = {};
    s.focused.reset();
}

}  // namespace platform
