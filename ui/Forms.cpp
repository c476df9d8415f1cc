// Scrolling, forms, their stored descriptions and their embedding into host windows.
#include "ui/Forms.h"

#include <algorithm>

#include "ui/Application.h"

namespace ui {

// --- TControlScrollBar -----------------------------------------------------------------------

int TControlScrollBar::PageSize() const {
  TRect client = control_.ClientRect();
  return kind_ == TScrollBarKind::sbVertical ? client.Height() : client.Width();
}

int TControlScrollBar::MaxPosition() const {
  return std::max(0, range_ - PageSize());
}

// While a description loads, the position is stored exactly as given, without clamping or moving
// the children, because the range and the children may not be final yet.
void TControlScrollBar::SetPosition(int value) {
  if (control_.loadingScroll_) {
    position_ = value;
    return;
  }
  value = std::clamp(value, 0, MaxPosition());
  if (value == position_) return;
  // The children move opposite to the position: going from 100 to 150 gives a delta of -50, so
  // every child moves 50 pixels up or left.
  const int delta = position_ - value;
  position_ = value;
  if (kind_ == TScrollBarKind::sbVertical)
    control_.ScrollBy(0, delta);
  else
    control_.ScrollBy(delta, 0);
  control_.Changed(Aspect::Scroll);
}

// A negative range becomes 0. With AutoScroll on, UpdateScrollBars replaces this range with the
// children's extent.
void TControlScrollBar::SetRange(int value) {
  range_ = std::max(0, value);
  control_.UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  control_.UpdateScrollBars();
}

// --- TScrollingWinControl --------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(rt::TComponent* owner) : TWinControl(owner) {}

void TScrollingWinControl::SetAutoScroll(bool value) {
  if (value == autoScroll_) return;
  autoScroll_ = value;
  UpdateScrollBars();
}

// The bars are subtracted only while shown. For example, a 400-pixel-wide control with no frame
// and a shown 17-pixel vertical bar has a client width of 383. The result is never negative.
TRect TScrollingWinControl::ClientRect() const {
  TRect nc = NonClientExtents();
  int width = Width() - nc.Left - nc.Right;
  int height = Height() - nc.Top - nc.Bottom;
  if (vert_.shown_ || horz_.shown_) {
    const int bar = CurrentBackend().Screen().ScrollBarSize();
    if (vert_.shown_) width -= bar;
    if (horz_.shown_) height -= bar;
  }
  return {0, 0, std::max(0, width), std::max(0, height)};
}

void TScrollingWinControl::UpdateScrollBars() {
  // Guards against re-entry, since the ScrollBy and Changed calls below could lead back here. Done
  // resets the flag on every exit, including an exception.
  if (updatingBars_) return;
  updatingBars_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{updatingBars_};

  // Only visible, unaligned children count. Children already sit shifted by minus the position, so
  // the position is added back. For example, a child at Top 20 with the view scrolled by 100 and a
  // height of 50 makes the vertical range 170.
  if (autoScroll_) {
    // The content's extent, in content coordinates: the children's far edges plus the offset.
    int right = 0, bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (!c->Visible() || c->Align() != TAlign::alNone) continue;
      right = std::max(right, c->Left() + c->Width() + horz_.position_);
      bottom = std::max(bottom, c->Top() + c->Height() + vert_.position_);
    }
    horz_.range_ = right;
    vert_.range_ = bottom;
  }

  TRect nc = NonClientExtents();
  const int width = Width() - nc.Left - nc.Right;
  const int height = Height() - nc.Top - nc.Bottom;
  const int bar = CurrentBackend().Screen().ScrollBarSize();
  // First, each range is tested against the room without any bar. With a height of 300, a width of
  // 400 and a 17-pixel bar: a vertical range of 290 needs no bar and a horizontal range of 450
  // does. The horizontal bar then leaves 283, so the vertical bar is shown too.
  bool v = vert_.visible_ && vert_.range_ > height;
  bool h = horz_.visible_ && horz_.range_ > width;
  // A bar that appears takes room from the other direction, which may then need its bar too.
  if (v && !h) h = horz_.visible_ && horz_.range_ > width - bar;
  if (h && !v) v = vert_.visible_ && vert_.range_ > height - bar;
  vert_.shown_ = v;
  horz_.shown_ = h;

  // The range or the page may have shrunk, so positions past the new maximum are pulled back and
  // the children are scrolled with them.
  if (!loadingScroll_) {
    for (TControlScrollBar* b : {&horz_, &vert_}) {
      const int clamped = std::clamp(b->position_, 0, b->MaxPosition());
      if (clamped == b->position_) continue;
      const int delta = b->position_ - clamped;
      b->position_ = clamped;
      if (b->kind_ == TScrollBarKind::sbVertical)
        ScrollBy(0, delta);
      else
        ScrollBy(delta, 0);
    }
  }
  Changed(Aspect::Scroll);
}

intptr_t TScrollingWinControl::Perform(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (msg == msgVScroll || msg == msgHScroll) {
    // The scroll code is the low 16 bits of wParam; lParam carries the thumb position.
    ScrollMessage(msg == msgVScroll ? vert_ : horz_, static_cast<uint16_t>(wParam & 0xFFFF),
                  lParam);
    return 0;
  }
  return TWinControl::Perform(msg, wParam, lParam);
}

void TScrollingWinControl::ScrollMessage(TControlScrollBar& bar, uint16_t code, intptr_t pos) {
  switch (code) {
    case sbLineUp:
      bar.SetPosition(bar.position_ - bar.increment_);
      break;
    case sbLineDown:
      bar.SetPosition(bar.position_ + bar.increment_);
      break;
    case sbPageUp:
      // A page step is the client size along the bar's direction.
      bar.SetPosition(bar.position_ - bar.PageSize());
      break;
    case sbPageDown:
      bar.SetPosition(bar.position_ + bar.PageSize());
      break;
    case sbThumbPosition:
    case sbThumbTrack:
      bar.SetPosition(static_cast<int>(pos));
      break;
    case sbTop:
      bar.SetPosition(0);
      break;
    case sbBottom:
      // Passing the range is enough, since SetPosition clamps it to MaxPosition.
      bar.SetPosition(bar.range_);
      break;
    default:
      break;
  }
}

// --- TForm -----------------------------------------------------------------------------------

TForm::TForm(rt::TComponent* owner) : TScrollingWinControl(owner) {
  // Forms start hidden and are no tab stops.
  InitVisible(false);
  SetTabStop(false);
}

TForm::~TForm() {
  // destroyFired_ makes OnDestroy fire once, whether BeforeDestruction already ran or only the
  // destructor runs.
  if (!destroyFired_) RunGuarded([&] { TForm::BeforeDestruction(); });
}

void TForm::AfterConstruction() {
  if (OnCreate) OnCreate(this);
}

void TForm::BeforeDestruction() {
  if (destroyFired_) return;
  destroyFired_ = true;
  if (OnDestroy) OnDestroy(this);
}

// The border style changes the non-client extents and so the client rectangle, which is why the
// children are laid out again.
void TForm::SetBorderStyle(TBorderStyle value) {
  if (value == borderStyle_) return;
  borderStyle_ = value;
  Changed(Aspect::Style);
  Realign();
}

TRect TForm::NonClientExtents() const {
  // A form without a border has no frame; the others ask the backend's screen metrics for their
  // style.
  if (borderStyle_ == TBorderStyle::bsNone) return {};
  return CurrentBackend().Screen().NonClientExtents(borderStyle_);
}

void TForm::SetVisible(bool value) {
  // The native window is created before the visibility is set.
  if (value) HandleNeeded();
  TScrollingWinControl::SetVisible(value);
}

void TForm::SetParentWindow(uint32_t host) {
  if (host == parentWindow_) return;
  parentWindow_ = host;
  // An existing window moves into the new host. RequestAlign lets an alClient form refit to the
  // host's size.
  if (Peer()) Peer()->SetHostWindow(host);
  RequestAlign();
}

void TForm::EmbedInto(uint32_t host) {
  // The position is relative to the host's client area.
  SetLeft(0);
  SetTop(0);
  // The host first: aligned before it, the form would take the screen's work area for a moment,
  // and a screen taller than the content would scroll it back to the top. Known before the
  // window exists, the host receives the window as it is made, at its final size, and the
  // children are made where the alignment puts them.
  SetParentWindow(host);
  SetAlign(TAlign::alClient);
  HandleNeeded();
  Show();
}

void TForm::HandleCreated() {
  // A recreated window goes back into the host it was in.
  if (parentWindow_) Peer()->SetHostWindow(parentWindow_);
}

void TForm::AlignTopLevel() {
  // Only alClient forms fill a region: the host's client area when embedded, otherwise the
  // screen's work area.
  if (Align() != TAlign::alClient) return;
  TRect area;
  if (parentWindow_) {
    TSize host = CurrentBackend().Screen().HostClientSize(parentWindow_);
    area = {0, 0, host.Width, host.Height};
  } else {
    area = CurrentBackend().Screen().WorkArea();
  }
  SetBounds(area.Left, area.Top, area.Width(), area.Height());
}

void TForm::WndHostResized() {
  if (Align() == TAlign::alClient) AlignTopLevel();
}

void TForm::ApplyDescription(const FormDescription& d) {
  // Layout is held and scroll positions are stored unclamped while the rows load. On an exception
  // both are restored before rethrowing. Visible comes last so the window is made once everything
  // is set.
  DisableAlign();
  loadingScroll_ = true;
  try {
    LoadDescription(d);
  } catch (...) {
    loadingScroll_ = false;
    EnableAlign();
    throw;
  }
  loadingScroll_ = false;
  EnableAlign();
  Realign();
  if (d.Visible) SetVisible(*d.Visible);
}

void TForm::LoadDescription(const FormDescription& d) {
  if (!d.Name.empty()) SetName(std::u16string(d.Name));
  // Order matters: the border style comes before the client sizes, which depend on its frame. The
  // ranges come before the positions.
  if (d.BorderStyle) SetBorderStyle(*d.BorderStyle);
  SetBounds(d.Left.value_or(Left()), d.Top.value_or(Top()), d.Width.value_or(Width()),
            d.Height.value_or(Height()));
  if (d.ClientWidth) SetClientWidth(*d.ClientWidth);
  if (d.ClientHeight) SetClientHeight(*d.ClientHeight);
  if (d.Caption) SetCaption(*d.Caption);
  if (d.Color) SetColor(*d.Color);
  if (!d.Font.Empty()) SetFont(d.Font.ApplyTo(Font()));
  if (d.AutoScroll) SetAutoScroll(*d.AutoScroll);
  if (d.HorzScrollRange) HorzScrollBar().SetRange(*d.HorzScrollRange);
  if (d.VertScrollRange) VertScrollBar().SetRange(*d.VertScrollRange);
  if (d.HorzScrollPosition) HorzScrollBar().SetPosition(*d.HorzScrollPosition);
  if (d.VertScrollPosition) VertScrollBar().SetPosition(*d.VertScrollPosition);
  if (d.PixelsPerInch) SetPixelsPerInch(*d.PixelsPerInch);
  if (d.TextHeight) SetTextHeight(*d.TextHeight);

  // Components are made before the controls, so a row's "PopupMenu" can name a menu the form owns.
  CreateComponents(*this, d.Components);
  for (const ControlDescription& row : d.Controls) ApplyControl(row);
  // Runs once every row exists, because stored tab orders may have gaps.
  FixupTabOrder();
}

void TForm::ApplyControl(const ControlDescription& row) {
  const std::u16string name(row.Name);
  // Each control is owned by the form. Its parent must come from an earlier row, found by name.
  if (!row.Create) throw rt::Exception(u"Control '" + name + u"' has no class");
  TWinControl* parent = this;
  if (!row.Parent.empty()) {
    // A named component that is not windowed cannot be a parent, so it counts as not found.
    auto* named = dynamic_cast<TWinControl*>(FindComponent(row.Parent));
    if (!named)
      throw rt::Exception(u"Parent '" + std::u16string(row.Parent) + u"' of control '" + name +
                          u"' not found");
    // The row's control goes into the container the parent offers, which may be an inner panel.
    parent = &named->ChildParent();
  }
  TControl* c = row.Create(this);
  c->SetName(name);
  c->SetParent(parent);
  c->SetBounds(row.Left, row.Top, row.Width, row.Height);
  if (row.Align) c->SetAlign(*row.Align);
  if (row.Text) c->SetText(*row.Text);
  if (!row.Font.Empty()) c->SetFont(row.Font.ApplyTo(c->Font()));
  if (row.Color) c->SetColor(*row.Color);
  if (row.Cursor) c->SetCursor(*row.Cursor);
  // Flags of 0 are skipped; SetStoredFlags rejects any flag the class does not support.
  if (row.Flags) c->SetStoredFlags(row.Flags);
  if (row.TabOrder) {
    auto* w = c->AsWinControl();
    // Only windowed controls accept a tab order.
    if (!w) throw rt::Exception(u"Control '" + name + u"' takes no tab order");
    w->SetRequestedTabOrder(*row.TabOrder);
  }
  // Properties with an empty name are skipped; any other name is passed on, and unknown names
  // raise errors.
  for (const StoredProperty& p : row.Properties)
    if (!p.Name.empty()) c->SetStoredProperty(p.Name, p.Value);
}

}  // namespace ui
