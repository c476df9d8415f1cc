// Popup menus.
#include "ui/Menus.h"

#include <algorithm>

namespace ui {

TMenuItem::TMenuItem(rt::TComponent* owner) : rt::TComponent(owner) {}

TMenuItem::~TMenuItem() {
  // The item leaves its menu when destroyed, so the menu's list never holds a pointer to a
  // destroyed item.
  if (menu_) menu_->Remove(this);
}

void TMenuItem::SetCaption(std::u16string_view value) {
  if (value == caption_) return;
  caption_ = value;
  Changed();
}

void TMenuItem::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  Changed();
}

void TMenuItem::Changed() {
  if (menu_) menu_->ItemsChanged();
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(rt::TComponent* owner) : rt::TComponent(owner) {}

// The loop ends only because each SetPopupMenu(nullptr) call takes that user out of users_.
TPopupMenu::~TPopupMenu() {
  while (!users_.empty()) users_.back()->SetPopupMenu(nullptr);
  // Items outlive the menu; clearing their back pointer keeps their destructors from calling into
  // it.
  for (TMenuItem* item : items_) item->menu_ = nullptr;
}

void TPopupMenu::Add(TMenuItem* item) {
  // An item sits in at most one menu, so adding moves it; adding it to this same menu moves it to
  // the end.
  if (item->menu_) item->menu_->Remove(item);
  items_.push_back(item);
  item->menu_ = this;
  ItemsChanged();
}

void TPopupMenu::Remove(TMenuItem* item) {
  if (item->menu_ != this) return;
  std::erase(items_, item);
  item->menu_ = nullptr;
  ItemsChanged();
}

void TPopupMenu::PopupFor(TControl& control, TPoint screen) {
  popupComponent_ = &control;
  // OnPopup runs before the rows are built, so item changes it makes can be in what is shown.
  if (OnPopup) OnPopup(this);
  Backend& backend = CurrentBackend();
  // A new peer starts empty, as it does after a switch of backend, so its rows are forced to be
  // rebuilt.
  if (!peer_ || peerBackend_ != &backend) {
    peer_ = backend.Menus().CreateMenu();
    peerBackend_ = &backend;
    stale_ = true;
  }
  if (stale_) {
    std::vector<MenuEntry> rows;
    rows.reserve(items_.size());
    for (const TMenuItem* item : items_) rows.push_back({item->Caption(), item->Enabled()});
    peer_->SetItems(rows);
    stale_ = false;
  }
  // The window the menu belongs to: the control's own or its container's.
  TControl* c = &control;
  while (c && !c->AsWinControl()) c = c->Parent();
  if (!c) return;
  auto& owner = static_cast<TWinControl&>(*c);
  owner.HandleNeeded();
  const int chosen = peer_->Popup(owner, screen);
  // A negative answer means nothing was chosen.
  if (chosen < 0 || chosen >= Count()) return;
  TMenuItem* item = items_[static_cast<size_t>(chosen)];
  // Enabled is checked again because the item may have changed while the menu was open.
  if (item->Enabled()) item->Click();
}

}  // namespace ui
