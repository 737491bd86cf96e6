#include "app/tween/act_serial.h"

void ActSerial::Play() {
  if (m_playing) return;
  Act::Play();
  m_curIndex = 0;
  // Marked before the first child starts: a child may end at once and move the list on.
  m_playing = true;
  if (m_childAct.empty()) {
    Finish();
    return;
  }
  ActPtr first = m_childAct.front();
  first->BeginPlay();
}

void ActSerial::OnChildActFinishCallBack(Act* child) {
  // Only the running child moves the list on; a late or foreign report changes nothing.
  if (!m_playing || m_curIndex >= m_childAct.size() || m_childAct[m_curIndex].get() != child) {
    return;
  }
  ++m_curIndex;
  if (m_curIndex < m_childAct.size()) {
    ActPtr next = m_childAct[m_curIndex];
    next->BeginPlay();
    return;
  }
  Finish();
}

void ActSerial::Finish() {
  // Cleared first, so the finish callback may start the list again.
  m_playing = false;
  Act::Finish();
}

void ActSerial::Stop() {
  Act::Stop();
  auto children = m_childAct;
  for (size_t i = m_curIndex; i < children.size(); ++i) children[i]->Stop();
  m_curIndex = m_childAct.size();
  m_playing = false;
}

void ActSerial::Release() {
  if (m_release) return;
  Act::Release();
  auto children = m_childAct;
  for (auto& child : children) child->Release();
  DropChildren();
  m_curIndex = 0;
  m_playing = false;
}
