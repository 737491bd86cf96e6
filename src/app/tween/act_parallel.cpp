#include "app/tween/act_parallel.h"

#include <algorithm>
#include <cstdint>

#include "platform/log.h"

bool ActParallel::HasFinished(const Act* child) const {
  return std::find(m_finishChildAct.begin(), m_finishChildAct.end(), child) !=
         m_finishChildAct.end();
}

void ActParallel::Play() {
  if (m_playing) {
    platform::log::Warn("行为正在播放中");
    return;
  }
  Act::Play();
  // A new run counts its ends afresh, also after a Stop (which marked every child as ended).
  m_finishChildAct.clear();
  m_playing = true;
  uint64_t run = ++m_generation;
  if (m_childAct.empty()) {
    platform::log::Warn("该行为没有子行为节点");
    // Nothing to wait for: end at once rather than play for ever.
    Finish();
    return;
  }
  auto children = m_childAct;
  for (auto& child : children) {
    // A child ending at once may lead to the list being stopped, released or restarted.
    if (!m_playing || run != m_generation) break;
    child->BeginPlay();
  }
}

void ActParallel::OnChildActFinishCallBack(Act* child) {
  if (!m_playing || !Contains(child) || HasFinished(child)) return;
  m_finishChildAct.push_back(child);
  if (m_finishChildAct.size() >= m_childAct.size()) Finish();
}

void ActParallel::Stop() {
  Act::Stop();
  auto children = m_childAct;
  for (auto& child : children) {
    if (HasFinished(child.get())) continue;
    child->Stop();
    m_finishChildAct.push_back(child.get());
  }
  m_playing = false;
}

void ActParallel::Finish() {
  m_playing = false;
  Act::Finish();
}

void ActParallel::Release() {
  if (m_release) return;
  Act::Release();
  auto children = m_childAct;
  for (auto& child : children) child->Release();
  DropChildren();
  m_finishChildAct.clear();
  m_playing = false;
}
