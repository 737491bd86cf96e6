/*
 * Builds the row of six state tiles and keeps it in step with the game's state amounts. Each tile
 * finds its scene nodes through the bar whenever it needs them, instead of storing pointers.
 * Showing the bar subscribes it to state changes, which redraw the tiles that have been
 * initialised; hiding it ends the subscription.
 */
#include "core/player_state.h"

#include <algorithm>
#include <any>
#include <cstdlib>

#include "app/event_manager.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/global_function.h"

using namespace platform::ui;

namespace {

// The child names are the lookup keys of nameText, amountText and tipObject, and the names passed
// by Layout must match the node names in the header.
NodeSpec TileSpec(const std::string& name) {
  return Group(name)
      .Style("state")
      .With([](platform::Node& n) {
        n.AddComponent<platform::Button>();
        n.AddComponent<platform::Image>();
      })
      .Children({
          Label("Name").Style("small"),
          Label("Amount"),
          Label("Tip", "!").Style("warn").Inactive(),
      });
}

float Channel(int v) {
  return std::clamp(v, 0, 255) / 255.0f;
}

}  // namespace

// --- one tile -------------------------------------------------------------------------------------

platform::Node* PlayerStateItem::node() const {
  return owner_.Tile(nodeName_);
}
platform::Button* PlayerStateItem::btn() const {
  platform::Node* n = node();
  return n ? n->GetComponent<platform::Button>() : nullptr;
}
platform::Image* PlayerStateItem::btnImage() const {
  platform::Node* n = node();
  return n ? n->GetComponent<platform::Image>() : nullptr;
}
platform::Text* PlayerStateItem::nameText() const {
  platform::Node* n = node();
  platform::Node* t = n ? NodeView::NeedAt(n, "Name") : nullptr;
  return t ? t->GetComponent<platform::Text>() : nullptr;
}
platform::Text* PlayerStateItem::amountText() const {
  platform::Node* n = node();
  platform::Node* t = n ? NodeView::NeedAt(n, "Amount") : nullptr;
  return t ? t->GetComponent<platform::Text>() : nullptr;
}
platform::Node* PlayerStateItem::tipObject() const {
  platform::Node* n = node();
  return n ? NodeView::NeedAt(n, "Tip") : nullptr;
}

void PlayerStateItem::Bind() {
  if (auto* b = btn()) {
    // Each call adds a listener, so a second Bind would push the event twice per tap. The state
    // key is read at the tap, which lets Bind run before Init sets it.
    b->onClick().AddListener([this] {
      UIServices::PlaySound("pick");
      BrelkEvent::EventManager::Instance().PushEvent(
          GameEvents::kShowDetial, this, {std::any(std::string("state")), std::any(stateType)});
    });
  }
}

void PlayerStateItem::Init(const std::string& type) {
  stateType = type;
  // Must be set before UpdateState, whose colour depends on it.
  stateMax = GameManager::Instance().GetMaxState(type);
  if (auto* t = nameText()) t->SetText(GlobalFunction::Instance().GetPlayerStateName(type));
  UpdateState();
}

void PlayerStateItem::UpdateState() {
  auto& game = GameManager::Instance();
  int n = game.GetPlayerStateAmount(stateType);
  if (stateType == "temp") {
    if (auto* t = amountText())
      t->SetText(GlobalFunction::Instance().GetTempDataName(game.GetTempDesc()));
  } else {
    if (auto* t = amountText()) t->SetText(std::to_string(n));
    // Tested on every redraw, not only when the amount crosses 10, so a low state blinks again at
    // each state change.
    if (n <= 10) Blink();
  }
  if (auto* image = btnImage()) image->SetColor(GetStateColor(n));
}

void PlayerStateItem::Blink() {
  platform::Node* tip = tipObject();
  if (!tip) return;
  tip->SetActive(true);
  // The delays all count from now, so t accumulates: with the default times the mark is on until
  // 0.2 s, off until 0.3 s, on until 0.5 s, then off.
  double t = showTipTime;
  owner_.Later(t, [this] {
    if (auto* n = tipObject()) n->SetActive(false);
  });
  t += hideTipTime;
  owner_.Later(t, [this] {
    if (auto* n = tipObject()) n->SetActive(true);
  });
  t += showTipTime;
  owner_.Later(t, [this] {
    if (auto* n = tipObject()) n->SetActive(false);
  });
}

platform::Color PlayerStateItem::GetStateColor(int num) const {
  return StateColor(stateType, num, stateMax);
}

platform::Color PlayerStateItem::StateColor(const std::string& type, int num, int max) {
  // Avoids a division by zero; stateMax is 0 until Init.
  if (max <= 0) max = 1;
  if (type == "temp") {
    // Shifts -50..50 to 0..100. With a maximum of 100, an amount of 0 gives m = 7750 and red 77 +
    // 100 = 177.
    int m = std::clamp(num + 50, 0, 100) * 155;
    return platform::Color{Channel(m / max + 100), Channel(177), Channel(m / max + 255), 1};
  }
  // Multiplying first keeps the integer division useful: 50 of 100 gives red 5950 / 100 + 43 =
  // 102, where 50 / 100 alone would be 0.
  int a = std::abs(num);
  return platform::Color{Channel(a * 119 / max + 43), Channel(a * 170 / max + 14),
                         Channel(a * 157 / max + 11), 1};
}

// --- the bar --------------------------------------------------------------------------------------

PlayerState::PlayerState() = default;

NodeSpec PlayerState::Layout() const {
  return Row("PlayerState", {TileSpec("Full"), TileSpec("Moist"), TileSpec("Hp"), TileSpec("Ps"),
                             TileSpec("San"), TileSpec("Temp")})
      .Style("statebar");
}

void PlayerState::BtnEvent() {
  for (PlayerStateItem* item : items()) item->Bind();
}

void PlayerState::Init() {
  Show();
  fullItem.Init("full");
  moistItem.Init("moist");
  hpItem.Init("hp");
  psItem.Init("ps");
  sanItem.Init("san");
  tempItem.Init("temp");
}

void PlayerState::UpdateAll() {
  for (PlayerStateItem* item : items()) {
    // Show subscribes the bar before Init gives the tiles their keys, so a tile without one is
    // passed over.
    if (!item->stateType.empty()) item->UpdateState();
  }
}

void PlayerState::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &PlayerState::UpdateAll);
  // Removing first keeps a second show without a hide from registering the handler twice.
  bus.UnRegister(GameEvents::kStateChange, handler);
  bus.Register(GameEvents::kStateChange, handler);
}

void PlayerState::OnHide() {
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kStateChange, BrelkEvent::EventHandler::Of(this, &PlayerState::UpdateAll));
}
