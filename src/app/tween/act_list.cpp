/*
 * Holds the children of a composite action and routes each child's finish callback to
 * OnChildActFinishCallBack, which does nothing here. Membership changes are refused while
 * m_playing is set. The callback holds a raw pointer to the list, so removal, DropChildren and
 * destruction each clear it.
 */
#include "app/tween/act_list.h"

#include <algorithm>

#include "platform/log.h"

ActList::~ActList() {
  // Children may outlive the list; they must not call back into it.
  for (auto& child : m_childAct) {
    if (child) child->SetFinishCallBack(nullptr);
  }
}

bool ActList::Contains(const Act* child) const {
  return std::any_of(m_childAct.begin(), m_childAct.end(),
                     [child](const ActPtr& c) { return c.get() == child; });
}

void ActList::AddChildAct(const ActPtr& child) {
  if (!child) {
    platform::log::Warn("行为节点为空");
    return;
  }
  if (m_playing) {
    platform::log::Warn("行为正在播放中，不能新增子节点");
    return;
  }
  // A child already present is ignored. A list added to itself would hold its own shared_ptr and
  // never be freed.
  if (Contains(child.get()) || child.get() == this) return;
  // Takes the place of a finish callback set on the child earlier.
  child->SetFinishCallBack([this](Act* finished) { OnChildActFinishCallBack(finished); });
  m_childAct.push_back(child);
  platform::log::Debug("新增行为节点");
}

void ActList::AddChildAct(const std::vector<ActPtr>& children) {
  if (m_playing) {
    platform::log::Warn("行为正在播放中，不能新增子节点列表");
    return;
  }
  for (auto& child : children) AddChildAct(child);
}

void ActList::RemoveChildAct(const ActPtr& child) {
  if (!child) {
    platform::log::Warn("要移除的子节点为null");
    return;
  }
  if (m_playing) {
    platform::log::Warn("行为正在播放，不能移除子节点");
    return;
  }
  auto it = std::find(m_childAct.begin(), m_childAct.end(), child);
  if (it == m_childAct.end()) return;
  // A removed child no longer reports to this list.
  (*it)->SetFinishCallBack(nullptr);
  m_childAct.erase(it);
}

void ActList::RemoveChildAct(const std::vector<ActPtr>& children) {
  if (m_playing) {
    platform::log::Warn("行为正在播放中，不能移除子节点列表");
    return;
  }
  for (auto& child : children) RemoveChildAct(child);
}

void ActList::OnChildActFinishCallBack(Act*) {}

void ActList::DropChildren() {
  for (auto& child : m_childAct) {
    // Cleared before the references go, since a child shared with another owner lives on.
    if (child) child->SetFinishCallBack(nullptr);
  }
  m_childAct.clear();
}
