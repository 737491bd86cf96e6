/*
 * Showing the letter stores a reward callback, and the three buttons all end in GrantAndHide,
 * which runs that callback and closes the letter. Labels start from Layout and are overwritten by
 * SetTexts when the letter is shown with a callback, so a change of language takes effect at the
 * next such showing. Nodes are addressed by path, so the names in Layout must match those used in
 * BtnEvent, Show and SetTexts.
 */
#include "app/thanks_ui.h"

#include "app/localization.h"

const char* ThanksUI::ContentChinese() {
  return "<size=38>BrelkGame 工作室的感谢信</size>\n\n感谢您玩我们工作室的游戏！\n"
         "为了给您带来更好的游戏体验，本次<color=red>广告无需观看</color>，关闭本感谢信后，可以"
         "<color=red>直接获得</color>相应奖励！这样的感谢信在后续的游戏中还会收到很多次。\n"
         "如果您觉得游戏还不错，希望可以给我们一个好评，不要吝啬您的赞美之词，非常感谢！\n"
         "如有不足之处，希望可以批评指正，多提宝贵意见，我们一定会努力改正！\n"
         "欢迎大家来游戏论坛或者QQ群畅所欲言~";
}

const char* ThanksUI::ContentSpanish() {
  return "<size=38>BrelkGameStudio le expresa su agradecimiento</size>\n\n"
         "¡Gracias por jugar nuestro juego! En esta ocasión, no es necesario ver el anuncio; "
         "puedes recibir tu recompensa directamente.";
}

const char* ThanksUI::ContentEnglish() {
  return "<size=38>Thank you from BrelkGameStudio</size>\n\n"
         "Thank you for playing our game. You don't need to watch this AD to receive rewards "
         "directly\nIf you like our game, I hope you can give it a positive review";
}

platform::ui::NodeSpec ThanksUI::Layout() const {
  using namespace platform::ui;
  return Panel("ThanksUI",
               {
                   Label("Content", "").Style("letter"),
                   Row("Buttons",
                       {
                           Btn("GetRewardBtn", "Get Reward"),
                           Btn("QQBtn", "QQ"),
                           Btn("GameInfoBtn", "Forum"),
                       }),
               })
      .Style("dialog")
      .Modal();
}

void ThanksUI::BtnEvent() {
  BasePanelUI::BtnEvent();
  OnClick("Buttons/GetRewardBtn", [this] { OnGetRewardBtnPress(); });
  OnClick("Buttons/QQBtn", [this] { OnQQBtnPress(); });
  OnClick("Buttons/GameInfoBtn", [this] { OnGameInfoBtnPress(); });
}

void ThanksUI::Show(BtnEventCallBack rewardCallBack, bool inEditor) {
  Show();
  SetAsLast();
  // A callback still waiting from an earlier showing is replaced, not run.
  rewardCB = std::move(rewardCallBack);
  Find("Buttons/QQBtn")->SetActive(false);
  Find("Buttons/GameInfoBtn")->SetActive(false);
  SetTexts();
  if (inEditor) {
    // SetTexts has just rewritten the content, so the mark is added once and does not pile up over
    // repeated showings.
    auto* content = TextAt("Content");
    content->SetText(content->text() + "【编辑器内非跳过】");
  }
}

void ThanksUI::SetTexts() {
  const auto& loc = Localization::Instance();
  if (loc.IsChineseFamily()) {
    SetText("Content", ContentChinese());
    SetText("Buttons/GetRewardBtn/Text", "获得奖励");
    SetText("Buttons/QQBtn/Text", "QQ群");
    SetText("Buttons/GameInfoBtn/Text", "游戏论坛");
  } else if (loc.IsSpanish()) {
    // The group and forum labels keep what they had.
    SetText("Content", ContentSpanish());
    SetText("Buttons/GetRewardBtn/Text", "Recoger");
  } else {
    SetText("Content", ContentEnglish());
    SetText("Buttons/GetRewardBtn/Text", "Get Reward");
    SetText("Buttons/QQBtn/Text", "QQ");
    SetText("Buttons/GameInfoBtn/Text", "Forum");
  }
}

void ThanksUI::GrantAndHide() {
  // A reward is granted once per letter.
  auto callback = std::move(rewardCB);
  // A moved-from std::function is in an unspecified state, so it is emptied explicitly. Doing this
  // before the call also means that a press arriving during the callback finds nothing to grant.
  rewardCB = nullptr;
  if (callback) callback();
  Hide();
}

void ThanksUI::OnGetRewardBtnPress() {
  GrantAndHide();
}

void ThanksUI::OnQQBtnPress() {
  GrantAndHide();
}

void ThanksUI::OnGameInfoBtnPress() {
  GrantAndHide();
  // Runs after the reward is granted and the letter hidden, and is skipped when no opener was set.
  if (openStorePage_) openStorePage_();
}
