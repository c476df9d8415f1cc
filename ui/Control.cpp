// Portable behaviour of controls: geometry and layout, fonts, focus, tab order, the routing of
// keys, mouse, context menus and the wheel, painting of graphic children and the lifetime of the
// native side.
#include "ui/Control.h"

#include <algorithm>

#include "runtime/CodePage.h"
#include "runtime/Exception.h"
#include "ui/Application.h"
#include "ui/Canvas.h"
#include "ui/Description.h"
#include "ui/Forms.h"
#include "ui/GraphicControl.h"
#include "ui/Menus.h"

namespace ui {

namespace {

// Clears a flag when a scope ends, however it ends.
struct FlagScope {
  // Sets the flag on entry and clears it at scope end, so a throw from CreatePeer or from a layout
  // pass still leaves the flag false.
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  bool& flag_;
};

}  // namespace

// --- TSizeConstraints ------------------------------------------------------------------------

void TSizeConstraints::SetMaxWidth(int value) {
  // Negative limits become 0, which Apply reads as no limit. Changed then clamps the current size
  // to the new limits at once.
  maxWidth_ = std::max(0, value);
  Changed();
}
void TSizeConstraints::SetMaxHeight(int value) {
  maxHeight_ = std::max(0, value);
  Changed();
}
void TSizeConstraints::SetMinWidth(int value) {
  minWidth_ = std::max(0, value);
  Changed();
}
void TSizeConstraints::SetMinHeight(int value) {
  minHeight_ = std::max(0, value);
  Changed();
}

// A zero limit is ignored. The minimum is applied before the maximum, so the maximum wins when
// they conflict: with min 300 and max 200, a width of 100 becomes 300 and then 200.
void TSizeConstraints::Apply(int& width, int& height) const {
  if (minWidth_ > 0 && width < minWidth_) width = minWidth_;
  if (maxWidth_ > 0 && width > maxWidth_) width = maxWidth_;
  if (minHeight_ > 0 && height < minHeight_) height = minHeight_;
  if (maxHeight_ > 0 && height > maxHeight_) height = maxHeight_;
}

// Passes the control's own bounds back through SetBounds, so Apply clamps them. For example, a
// 500-wide control gets width 200 after SetMaxWidth(200). If nothing changes, SetBounds returns
// early.
void TSizeConstraints::Changed() {
  TControl& c = control_;
  c.SetBounds(c.left_, c.top_, c.width_, c.height_);
  // An aligned control may now grow back into the space its parent gives it.
  if (c.align_ != TAlign::alNone) c.RequestAlign();
}

// --- TControl --------------------------------------------------------------------------------

TControl::TControl(rt::TComponent* owner) : rt::TComponent(owner) {}

// Dropping the popup menu takes this control off the menu's users_ list, so the menu keeps no
// pointer to a destroyed control.
TControl::~TControl() {
  SetPopupMenu(nullptr);
  if (parent_) parent_->RemoveControl(this);
}

// The cycle check walks up from the new parent and throws before anything changes. The window is
// destroyed under the old parent and is only rebuilt when the new parent already has one. The font
// is taken again because the new parent's font may differ.
void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  for (TControl* p = parent; p; p = p->parent_)
    if (p == this) throw rt::Exception(u"A control cannot be its own parent");
  auto* self = AsWinControl();
  if (self && self->HandleAllocated()) self->DestroyHandle();
  if (parent_) parent_->RemoveControl(this);
  if (parent) {
    parent->InsertControl(this);
    if (parentFont_) ParentFontChanged();
    if (self && parent->HandleAllocated()) self->HandleNeeded();
    RequestAlign();
  }
}

// Negative sizes become 0, then constraints apply. Bounds that end up unchanged cause no sync and
// no realign, which stops the layout from calling itself in a loop.
void TControl::SetBounds(int left, int top, int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  constraints_.Apply(width, height);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  StoreBounds(left, top, width, height);
  Changed(Aspect::Bounds);
  RequestAlign();
}

void TControl::StoreBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

// Adds the frame's share to the wanted client size. For example, if width_ is 100 and the client
// width is 96, SetClientSize(200, h) sets the width to 204.
void TControl::SetClientSize(int width, int height) {
  TRect client = ClientRect();
  SetBounds(left_, top_, width + (width_ - client.Width()), height + (height_ - client.Height()));
}

void TControl::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  Changed(Aspect::Visible);
  RequestAlign();
}

// True only when this control and every ancestor are visible.
bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void TControl::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  Changed(Aspect::Enabled);
}

void TControl::SetAlign(TAlign value) {
  if (value == align_) return;
  align_ = value;
  RequestAlign();
}

// Setting any font, even an equal one, stops the control from following its parent's font.
void TControl::SetFont(const TFont& font) {
  parentFont_ = false;
  if (font == font_) return;
  font_ = font;
  FontChanged();
}

void TControl::SetParentFont(bool value) {
  parentFont_ = value;
  if (value) ParentFontChanged();
}

// Copies the parent's font only while parentFont_ is set and the fonts differ, so an equal font
// sends nothing to the native side.
void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_ || parent_->font_ == font_) return;
  font_ = parent_->font_;
  FontChanged();
}

void TControl::FontChanged() {
  Changed(Aspect::Font);
}

void TControl::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  Changed(Aspect::Color);
}

// The peer is synced first, then TextChanged runs for the control's own reaction.
void TControl::SetText(std::u16string_view value) {
  if (value == text_) return;
  text_ = value;
  Changed(Aspect::Text);
  TextChanged();
}

void TControl::SetBiDiMode(TBiDiMode value) {
  if (value == bidiMode_) return;
  bidiMode_ = value;
  Changed(Aspect::Style);
}

// OnMouseWheel gets the first chance. If it leaves the event unhandled, a negative delta goes to
// OnMouseWheelDown and a positive one to OnMouseWheelUp. A zero delta goes to neither.
bool TControl::DoMouseWheel(TShiftState shift, int delta, TPoint pos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, delta, pos, handled);
  if (!handled) {
    if (delta < 0 && OnMouseWheelDown) OnMouseWheelDown(this, shift, pos, handled);
    if (delta > 0 && OnMouseWheelUp) OnMouseWheelUp(this, shift, pos, handled);
  }
  return handled;
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// OnContextPopup may claim the event before the menu. Without a menu the return is false, so
// WndContextMenu asks the parent next.
bool TControl::DoContextPopup(TPoint mousePos) {
  bool handled = false;
  if (OnContextPopup) OnContextPopup(this, mousePos, handled);
  if (handled) return true;
  if (!popupMenu_) return false;
  // From the keyboard the menu opens under the control.
  const TPoint at = mousePos.X == -1 && mousePos.Y == -1 ? TPoint{0, height_} : mousePos;
  popupMenu_->PopupFor(*this, ClientToScreen(at));
  return true;
}

// Keeps the menu's users_ list in step with popupMenu_: the control leaves the old menu's list and
// joins the new one's.
void TControl::SetPopupMenu(TPopupMenu* menu) {
  if (menu == popupMenu_) return;
  if (popupMenu_) std::erase(popupMenu_->users_, this);
  popupMenu_ = menu;
  if (menu) menu->users_.push_back(this);
}

// A windowed control with a peer asks its native window. Otherwise it adds its own offset and asks
// its parent: a point (3,3) in a child at (300,10) becomes (303,13) for the parent. A control with
// no parent and no peer returns the point unchanged.
TPoint TControl::ClientToScreen(TPoint point) const {
  if (auto* self = AsWinControl(); self && self->Peer()) return self->Peer()->ClientToScreen(point);
  if (!parent_) return point;
  return parent_->ClientToScreen({point.X + left_, point.Y + top_});
}

// A bare control has nothing of its own to repaint. Windowed controls override this.
void TControl::Invalidate() {}

// The base control handles no messages and answers 0.
intptr_t TControl::Perform(uint32_t, uintptr_t, intptr_t) {
  return 0;
}

// Only PopupMenu is known at this level, matched without regard to ASCII case. It is resolved by
// name among the owner's components. Any other name throws with the class name.
void TControl::SetStoredProperty(std::u16string_view name, std::u16string_view value) {
  if (rt::SameTextAscii(name, u"PopupMenu")) {
    SetPopupMenu(&StoredReference<TPopupMenu>(name, value, Owner()));
    return;
  }
  throw rt::Exception(u"Property '" + std::u16string(name) + u"' does not exist on " +
                      std::u16string(ClassName()));
}

TControlFlags TControl::SupportedFlags() const {
  return cfDisabled | cfHidden | cfRightToLeft;
}

// Unsupported bits throw before any flag is applied, so a bad set changes nothing. Each known bit
// only turns its state off or on, never back.
void TControl::SetStoredFlags(TControlFlags flags) {
  if (TControlFlags unknown = flags & ~SupportedFlags())
    throw rt::Exception(u"Flags " + rt::Utf8ToUtf16(std::to_string(unknown)) +
                        u" are not supported by " + std::u16string(ClassName()));
  if (flags & cfDisabled) SetEnabled(false);
  if (flags & cfHidden) SetVisible(false);
  if (flags & cfRightToLeft) SetBiDiMode(TBiDiMode::bdRightToLeft);
}

// Walks to the topmost ancestor. Returns nullptr when that ancestor is not a TForm; it may be this
// control itself.
TForm* TControl::ParentForm() const {
  const TControl* top = this;
  while (top->parent_) top = top->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

void TControl::Changed(Aspect) {}

// A child asks its parent to lay out again. A top-level control lays itself out against its own
// host.
void TControl::RequestAlign() {
  if (parent_)
    parent_->Realign();
  else
    AlignTopLevel();
}

// --- TWinControl -----------------------------------------------------------------------------

TWinControl::TWinControl(rt::TComponent* owner) : TControl(owner) {}

// tearingDown_ is set first so that RemoveControl skips Realign, InvalidateRect sends nothing and
// CanFocus refuses. The focus records are cleared so they never point at a dead control.
TWinControl::~TWinControl() {
  tearingDown_ = true;
  TApplication& app = Application();
  if (app.focused_ == this) app.focused_ = nullptr;
  if (TForm* form = ParentForm(); form && form != this && form->ActiveControl() == this)
    form->SetActiveControl(nullptr);
  // The native tree goes at once with this window: the children let go of theirs first.
  if (peer_) DetachChildPeers();
  while (!controls_.empty()) delete controls_.back();  // each one leaves this list
  // The children's peers were detached above, so this destroys the one native window that still
  // holds the whole native subtree.
  if (peer_) {
    HandleDestroying();
    DropPeer();
  }
}

// Runs depth first, so grandchildren let go before their parents. Each control forgets its peer
// before DestroyWithParent, and no later code of that control reaches the window.
void TWinControl::DetachChildPeers() {
  TApplication& app = Application();
  for (TControl* c : controls_) {
    auto* w = c->AsWinControl();
    if (!w || !w->peer_) continue;
    w->DetachChildPeers();
    if (app.focused_ == w) app.focused_ = nullptr;
    w->HandleDestroying();
    WindowPeer* peer = w->peer_;
    w->peer_ = nullptr;
    peer->DestroyWithParent();
  }
}

const PeerKind& TWinControl::Kind() const {
  return kContainerKind;
}

// peer_ is cleared before Destroy, so any callback during destruction finds the control without a
// window.
void TWinControl::DropPeer() {
  WindowPeer* peer = peer_;
  peer_ = nullptr;
  peer->Destroy();
}

// A windowed control joins the end of the tab order; graphic controls never take part in it.
void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  control->parent_ = this;
  if (auto* w = control->AsWinControl()) tabList_.push_back(w);
}

// A visible graphic child is painted by this container, so its area is repainted once it is gone.
// Mouse capture records pointing at it are dropped.
void TWinControl::RemoveControl(TControl* control) {
  if (control->IsGraphic() && control->Visible()) InvalidateRect(control->BoundsRect());
  if (mouseTarget_ == control) mouseTarget_ = nullptr;
  if (pressed_ == control) pressed_ = nullptr;
  std::erase(controls_, control);
  // Compared as controls: a windowed control leaves from ~TControl, where it is one no longer.
  std::erase_if(tabList_, [&](TWinControl* w) { return static_cast<TControl*>(w) == control; });
  control->parent_ = nullptr;
  if (!tearingDown_) Realign();
}

// The position in the parent's tab list, or -1 without a parent.
int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->tabList_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// Out-of-range positions are clamped after the control is taken out. With three other controls, 10
// puts it last (index 3) and -5 puts it first.
void TWinControl::SetTabOrder(int value) {
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  std::erase(list, this);
  size_t at = static_cast<size_t>(std::clamp(value, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<ptrdiff_t>(at), this);
}

// A stable sort, so controls asking for the same order keep the order in which they were inserted.
// Then each child sorts its own list in turn.
void TWinControl::FixupTabOrder() {
  std::stable_sort(tabList_.begin(), tabList_.end(), [](TWinControl* a, TWinControl* b) {
    return a->requestedTabOrder_ < b->requestedTabOrder_;
  });
  for (TWinControl* c : tabList_) c->FixupTabOrder();
}

// Creates the native window, and those of any ancestors, on first use.
NativeHandle TWinControl::Handle() {
  HandleNeeded();
  return CurrentHandle();
}

// The parent's creation builds its whole subtree, this control included, so peer_ is checked again
// before creating it alone.
void TWinControl::HandleNeeded() {
  if (peer_) return;
  if (BeingDestroyed())
    throw rt::Exception(u"Cannot create a window for a control that is being destroyed");
  if (Parent()) Parent()->HandleNeeded();  // creates the children, this one among them
  if (!peer_) CreateHandleTree();
}

// While CreatePeer runs, creatingHandle_ stops Changed from syncing into a peer that is only half
// built.
void TWinControl::CreateHandleTree() {
  {
    FlagScope creating(creatingHandle_);
    peer_ = CurrentBackend().CreatePeer(*this);
  }
  HandleCreated();
  // Last child first: a new child window goes beneath its siblings, so creating them in this
  // order stacks later controls above earlier ones without moving a window afterwards. A
  // child's creation may add or remove controls, so the index is checked on every step.
  for (size_t i = controls_.size(); i-- > 0;) {
    // A child's creation may have shrunk the list below this index.
    if (i >= controls_.size()) continue;
    if (auto* w = controls_[i]->AsWinControl(); w && !w->peer_) w->CreateHandleTree();
  }
}

// Children go first, so their windows are not destroyed again with this one.
void TWinControl::DestroyHandle() {
  if (!peer_) return;
  for (TControl* c : controls_)
    if (auto* w = c->AsWinControl()) w->DestroyHandle();
  TApplication& app = Application();
  if (app.focused_ == this) app.focused_ = nullptr;
  HandleDestroying();
  DropPeer();
}

// Does nothing without a window. Otherwise the subtree is destroyed and HandleNeeded rebuilds it
// under the existing parent window.
void TWinControl::RecreateHandle() {
  if (!peer_) return;
  DestroyHandle();
  HandleNeeded();
}

// The native window is already gone, for example with its host window, so the peer is forgotten
// without destroying it. Capture and focus records are cleared, and the control can later get a
// new window.
void TWinControl::WndHandleDestroyed() {
  TApplication& app = Application();
  if (app.focused_ == this) app.focused_ = nullptr;
  peer_ = nullptr;
  mouseTarget_ = pressed_ = nullptr;
  HandleLost();
}

bool TWinControl::Focused() const {
  return Application().FocusedControl() == this;
}

// True while this control or any ancestor is in its destructor.
bool TWinControl::BeingDestroyed() const {
  for (const TWinControl* w = this; w; w = w->Parent())
    if (w->tearingDown_) return true;
  return false;
}

bool TWinControl::CanFocus() const {
  // A control being destroyed takes the focus no more: destroying a focused window hands the
  // focus to its form, which must not pick the control on its way out (and give it a new window).
  if (BeingDestroyed()) return false;
  // A hidden or disabled ancestor also makes the control unfocusable.
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

// Application's focus record is only set when the native window reports the focus through
// WndSetFocus.
void TWinControl::SetFocus() {
  if (!CanFocus()) throw rt::Exception(u"Cannot focus a disabled or invisible window");
  HandleNeeded();
  peer_->SetFocus();
}

// Pre-order: each control is followed by its own descendants, so Tab walks into a panel before it
// moves on to the panel's next sibling.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* c : tabList_) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

// The list is treated as a ring. An unknown current starts at the last index going forward (so
// index 0 comes first) or at index 0 going back. With n=3, start 0 and backward, step 1 gives ((-1
// % 3) + 3) % 3 = 2. The current control is never returned, and nullptr comes back if none
// qualifies.
TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward,
                                          bool checkTabStop) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const auto n = static_cast<ptrdiff_t>(list.size());
  ptrdiff_t start = std::find(list.begin(), list.end(), current) - list.begin();
  if (start == n) start = forward ? n - 1 : 0;
  for (ptrdiff_t step = 1; step <= n; ++step) {
    ptrdiff_t i = ((forward ? start + step : start - step) % n + n) % n;
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c != current && c->CanFocus() && (!checkTabStop || c->tabStop_)) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
  if (TWinControl* next = FindNextControl(current, forward, checkTabStop)) next->SetFocus();
}

// Each EnableAlign undoes one lock. Only the last one runs the layout that was asked for while
// locked; with no lock held it does nothing.
void TWinControl::EnableAlign() {
  if (alignLock_ > 0 && --alignLock_ == 0 && alignPending_) {
    alignPending_ = false;
    Realign();
  }
}

// While locked, the request is only remembered. aligning_ stops the re-entry caused by children's
// SetBounds calling RequestAlign.
void TWinControl::Realign() {
  if (alignLock_ > 0) {
    alignPending_ = true;
    return;
  }
  if (aligning_ || tearingDown_) return;
  FlagScope aligning(aligning_);
  // Showing or hiding a scroll bar changes the client area, which the aligned children fill:
  // lay out again once when that happens.
  for (int pass = 0; pass < 2; ++pass) {
    TRect client = ClientRect();
    TRect rect = client;
    AlignControls(rect);
    AfterRealign();
    if (ClientRect() == client) break;
  }
}

// Placement goes top, bottom, left, right, then client, each band shrinking rect. With a 400x300
// client and a top child 30 high, that child gets (0,0,400,30) and a client child gets
// (0,30,400,270).
void TWinControl::AlignControls(TRect& rect) {
  auto each = [&](TAlign align, auto&& place) {
    for (TControl* c : controls_)
      if (c->Visible() && c->Align() == align) place(c);
  };
  each(TAlign::alTop, [&](TControl* c) {
    c->SetBounds(rect.Left, rect.Top, rect.Width(), c->Height());
    rect.Top += c->Height();
  });
  each(TAlign::alBottom, [&](TControl* c) {
    c->SetBounds(rect.Left, rect.Bottom - c->Height(), rect.Width(), c->Height());
    rect.Bottom -= c->Height();
  });
  each(TAlign::alLeft, [&](TControl* c) {
    c->SetBounds(rect.Left, rect.Top, c->Width(), rect.Height());
    rect.Left += c->Width();
  });
  each(TAlign::alRight, [&](TControl* c) {
    c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), rect.Height());
    rect.Right -= c->Width();
  });
  each(TAlign::alClient,
       [&](TControl* c) { c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height()); });
}

// StoreBounds moves the children without syncing or realigning each one. The peer then moves the
// native windows in one step.
void TWinControl::ScrollBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  for (TControl* c : controls_)
    c->StoreBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
  if (peer_) peer_->ScrollChildren(dx, dy);
}

// Only a change of size lays the children out again; a move alone does not.
void TWinControl::SetBounds(int left, int top, int width, int height) {
  const int oldWidth = Width(), oldHeight = Height();
  TControl::SetBounds(left, top, width, height);
  if (Width() != oldWidth || Height() != oldHeight) Realign();
}

// Takes bounds that the native window already has. StoreBounds sends nothing back, and no
// constraints are applied here.
void TWinControl::WndBoundsChanged(int left, int top, int width, int height) {
  if (left == Left() && top == Top() && width == Width() && height == Height()) return;
  const bool resized = width != Width() || height != Height();
  StoreBounds(left, top, width, height);
  if (resized) Realign();
}

// A windowed control without a peer keeps the values until its window is created.
void TWinControl::Changed(Aspect aspect) {
  if (peer_ && !creatingHandle_) peer_->Sync(aspect);
}

// Children follow the new font only where their parentFont_ is set.
void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* c : controls_) c->ParentFontChanged();
}

// Records the focus, makes this the form's active control, and then runs OnEnter.
void TWinControl::WndSetFocus() {
  TApplication& app = Application();
  app.focused_ = this;
  if (TForm* form = ParentForm(); form && form != this) form->SetActiveControl(this);
  DoEnter();
}

// A kill-focus for a control not recorded as focused, for example after its record was cleared on
// destroy, runs no OnExit.
void TWinControl::WndKillFocus() {
  TApplication& app = Application();
  if (app.focused_ != this) return;
  app.focused_ = nullptr;
  DoExit();
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

// Text equal to the stored text, as when SetText's own value comes back from the window, raises no
// TextChanged. text_ is set without Changed, so nothing is sent back to the window.
void TWinControl::WndTextChanged(std::u16string text) {
  if (text == Text()) return;
  TControl::text_ = std::move(text);
  TextChanged();
}

// The wheel goes up through the parents until one handles it.
bool TWinControl::WndMouseWheel(TShiftState shift, int delta, TPoint pos) {
  for (TControl* c = this; c; c = c->Parent())
    if (c->DoMouseWheel(shift, delta, pos)) return true;
  return false;
}

// A handler that zeroes the key consumes it. Tab without Ctrl or Alt moves through the form's tab
// order, going backwards with Shift. True means the window must not process the key.
bool TWinControl::WndKeyDown(uint16_t& key, TShiftState shift) {
  KeyDown(key, shift);
  if (key == 0) return true;
  if (key == vkTab && !(shift & (ssCtrl | ssAlt))) {
    if (TForm* form = ParentForm()) form->SelectNext(this, !(shift & ssShift), true);
    key = 0;
    return true;
  }
  return false;
}

// KeyPress may change the character or zero it to drop it; a zeroed character returns true.
bool TWinControl::WndChar(char16_t& ch) {
  // Tab moved the focus when it went down; its character must not reach the control.
  if (ch == u'\t') return true;
  KeyPress(ch);
  return ch == 0;
}

// Searched from the end, so where graphic children overlap the later one, painted on top, gets the
// mouse.
TControl* TWinControl::GraphicControlAt(TPoint pos) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->IsGraphic() && (*it)->Visible() && Contains((*it)->BoundsRect(), pos)) return *it;
  return nullptr;
}

// local comes back in the target's own coordinates.
TControl* TWinControl::MouseTarget(TPoint pos, TPoint& local) {
  TControl* target = GraphicControlAt(pos);
  if (!target || !target->Enabled()) {  // a disabled graphic control leaves the mouse to us
    local = pos;
    return this;
  }
  local = {pos.X - target->Left(), pos.Y - target->Top()};
  return target;
}

// A graphic child that takes the press captures the mouse until the button comes up. pressed_
// tracks the left button only, for the click test.
void TWinControl::WndMouseDown(TMouseButton button, TShiftState shift, TPoint pos) {
  TPoint local;
  TControl* target = MouseTarget(pos, local);
  mouseTarget_ = target == this ? nullptr : target;
  if (button == TMouseButton::mbLeft) pressed_ = target;
  target->MouseDown(button, shift, local.X, local.Y);
}

// A click needs a left-button press and release on the same control, with the release inside it. A
// 50-wide child at left 100 released at x 160 has local x 60, so there is no click.
void TWinControl::WndMouseUp(TMouseButton button, TShiftState shift, TPoint pos) {
  // The control the button went down on keeps the mouse until it comes up.
  TControl* target = mouseTarget_ ? mouseTarget_ : this;
  mouseTarget_ = nullptr;
  const TPoint local = target == this ? pos : TPoint{pos.X - target->Left(), pos.Y - target->Top()};
  const bool click = button == TMouseButton::mbLeft && pressed_ == target &&
                     Contains({0, 0, target->Width(), target->Height()}, local);
  if (button == TMouseButton::mbLeft) pressed_ = nullptr;
  target->MouseUp(button, shift, local.X, local.Y);
  if (click) target->Click();
}

// A captured child gets coordinates relative to itself even when the mouse is outside it.
void TWinControl::WndMouseMove(TShiftState shift, TPoint pos) {
  TControl* target = mouseTarget_;
  TPoint local;
  if (target)
    local = {pos.X - target->Left(), pos.Y - target->Top()};
  else
    target = MouseTarget(pos, local);
  target->MouseMove(shift, local.X, local.Y);
}

// A null pos means the keyboard: local stays (-1,-1) all the way up. Otherwise each step adds the
// child's offset so that local is in the parent's coordinates.
bool TWinControl::WndContextMenu(const TPoint* pos) {
  TControl* c = this;
  TPoint local{-1, -1};
  if (pos) c = MouseTarget(*pos, local);
  for (; c; c = c->Parent()) {
    if (c->DoContextPopup(local)) return true;
    if (pos) local = {local.X + c->Left(), local.Y + c->Top()};
  }
  return false;
}

void TWinControl::WndPaint(TCanvas& canvas) {
  Paint(canvas);
}

// Only visible graphic children that meet the dirty area are painted, each with its origin at its
// own corner and clipped to its box. List order puts later children on top.
void TWinControl::Paint(TCanvas& canvas) {
  const TRect dirty = canvas.ClipRect();
  for (TControl* c : controls_) {
    if (!c->IsGraphic() || !c->Visible()) continue;
    const TRect bounds = c->BoundsRect();
    if (IsEmpty(Intersect(bounds, dirty))) continue;
    TCanvas::Scope scope(canvas, {bounds.Left, bounds.Top}, {0, 0, bounds.Width(), bounds.Height()},
                         c);
    static_cast<TGraphicControl*>(c)->Paint(canvas);
  }
}

// Nothing is queued without a window, during teardown, or for an empty rectangle.
void TWinControl::InvalidateRect(const TRect& rect) {
  if (peer_ && !tearingDown_ && !IsEmpty(rect)) peer_->Invalidate(rect);
}

void TWinControl::Invalidate() {
  InvalidateRect(ClientRect());
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(char16_t& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

}  // namespace ui
