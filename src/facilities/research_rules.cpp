/*
 * Collects the names of the table rows whose science field equals a given research id and joins
 * them into one message. Places and research rows carry their own names, while workshop recipes
 * get theirs through StudioRecipe::Find.
 */
#include "facilities/research_rules.h"

#include "app/localization.h"
#include "data/db_manager.h"
#include "data/u_const.h"
#include "facilities/studio.h"

namespace ResearchRules {

namespace {

template <class Rows>
void AddRecipes(const Rows& rows, int mode, const std::string& scienceId,
                std::vector<std::string>& out) {
  for (const auto& row : rows) {
    if (row.science != scienceId) continue;
    StudioRecipe recipe;
    // Find falls back to the recipe's id when the item is unknown, so such a recipe is still
    // listed, under its id.
    if (StudioRecipe::Find(mode, row.id, recipe) && !recipe.name.empty())
      out.push_back(recipe.name);
  }
}

}  // namespace

std::vector<std::string> OpenedNames(const std::string& scienceId) {
  std::vector<std::string> out;
  // These values stand for "no research". Without this return, rows holding the same value in
  // their science field would be listed as opened.
  if (scienceId.empty() || scienceId == UConst::ValueNull) return out;
  auto& db = DBManager::Instance();
  for (const PlaceData& place : db.GetPlaceDataArray()) {
    if (place.science == scienceId && !place.name.empty()) out.push_back(place.name);
  }
  AddRecipes(db.GetMakeTableDataArray(), UConst::StudioType_Make, scienceId, out);
  AddRecipes(db.GetMagicTableDataArray(), UConst::StudioType_Magic, scienceId, out);
  AddRecipes(db.GetAlchemyTableDataArray(), UConst::StudioType_Alchemy, scienceId, out);
  for (const auto& row : db.GetScienceTableDataArray()) {
    if (row.science == scienceId && !row.name.empty()) out.push_back(row.name);
  }
  return out;
}

std::string OpenedText(const std::string& scienceId) {
  const ScienceTableData* row = DBManager::Instance().GetScienceTableData(scienceId);
  if (!row) return "";
  auto& loc = Localization::Instance();
  std::vector<std::string> names = OpenedNames(scienceId);
  // A research that opens nothing named is announced by its own name instead.
  if (names.empty()) return loc.Format("research_learned", row->name);
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += UConst::ListSeparator;
    list += name;
  }
  return loc.Format("research_opened", list);
}

}  // namespace ResearchRules
