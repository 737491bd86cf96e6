/*
 * Declares the game's data tables: for each one, the columns, the kind, default, range and
 * references of their values, and the record member that receives each value. A Make function
 * chains calls on a Builder, which appends a column and its setter together and hands the finished
 * declaration out through Done. The Decl specialisations run each Make function once, on first
 * use, and keep the result for the rest of the program. AllTableSchemas collects pointers to the
 * schemas inside those declarations, and FindTableSchema searches that list by name. The functions
 * at the top turn field kinds into words and back and look up columns by name.
 */
#include "data/table_schema.h"

#include <algorithm>

#include "data/value_text.h"

// Gives a kind as a phrase for people, such as "id list", where FieldKindToken gives the one-word
// form that can be turned back into a kind. The switch has no default, so a compiler that checks
// enum switches can point out a kind left unhandled here.
std::string_view FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Text:
      return "text";
    case FieldKind::Id:
      return "id";
    case FieldKind::IdList:
      return "id list";
    case FieldKind::CountList:
      return "count list";
    case FieldKind::WeightList:
      return "weight list";
    case FieldKind::RewardList:
      return "reward list";
    case FieldKind::Int:
      return "integer";
    case FieldKind::Float:
      return "number";
    case FieldKind::Bool:
      return "true/false";
  }
  // Reached only by a value that matches no case, such as an integer cast to FieldKind; it keeps
  // the function from running off its end.
  return "?";
}

// These words are the ones FieldKindFromToken accepts, so each must stay distinct: with two kinds
// sharing a word, the reverse lookup would return whichever comes first in its list.
std::string_view FieldKindToken(FieldKind kind) {
  switch (kind) {
    case FieldKind::Text:
      return "text";
    case FieldKind::Id:
      return "id";
    case FieldKind::IdList:
      return "ids";
    case FieldKind::CountList:
      return "counts";
    case FieldKind::WeightList:
      return "weights";
    case FieldKind::RewardList:
      return "rewards";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::Bool:
      return "bool";
  }
  return "?";
}

// Inverts FieldKindToken by trying each kind in turn, so the words are written down in one place.
// "ids" sets kind to IdList and returns true. The match is exact, so "Ids" returns false, and kind
// then keeps whatever value the caller gave it.
bool FieldKindFromToken(std::string_view token, FieldKind& kind) {
  // A new field kind must be added to this list as well as to both switches; left out here, its
  // token would not be recognised.
  for (FieldKind k : {FieldKind::Text, FieldKind::Id, FieldKind::IdList, FieldKind::CountList,
                      FieldKind::WeightList, FieldKind::RewardList, FieldKind::Int,
                      FieldKind::Float, FieldKind::Bool}) {
    if (FieldKindToken(k) == token) {
      kind = k;
      return true;
    }
  }
  return false;
}

// Returns the zero-based position of the first column with exactly this name, or -1 if there is
// none, so test the result before indexing with it. For declarations made by Builder the same
// position also selects the matching entry in the setters.
int TableSchema::ColumnIndex(std::string_view column) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == column) return static_cast<int>(i);
  }
  return -1;
}

const std::vector<std::string>& PlayerStateKeys() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // returned reference.
  static const std::vector<std::string> keys = {"temp", "hp", "full", "moist", "ps", "san"};
  return keys;
}

namespace {

using Refs = std::vector<std::string>;
// Tables that a reference column may point to. Each string must equal the name given to that
// table's Builder: "ScienceTable", for instance, not "Science". These are ordinary globals that
// the Make functions copy from, so Decl must not be called from another file's static
// initialisers, which may run before these lists are filled.
const Refs kItem = {"Item"};
// Two entries let a column mix item ids with player state keys, as the require column of
// PlaceResource and the want column of Mission do.
const Refs kItemOrState = {"Item", std::string(kStateRef)};
const Refs kState = {std::string(kStateRef)};
const Refs kMission = {"Mission"};
const Refs kScience = {"ScienceTable"};
const Refs kBuilding = {"Building"};
const Refs kPlace = {"Place"};
const Refs kMst = {"Mst"};
const Refs kSkill = {"Skill"};
// Stand for "no limit". They lie far outside the range of int and of finite float values (a float
// ends near 3.4e38), so used as bounds they exclude none of those.
constexpr double kNoMin = -1e300;
constexpr double kNoMax = 1e300;

// Declares one table column by column, in declaration order.
template <class R>
class Builder {
 public:
  // The intKey flag is passed by hand, while the Key overload is picked by the compiler from the
  // type of the id member. Changing that type therefore means changing the flag in the same step.
  Builder(std::string name, bool intKey) {
    decl_.schema.name = std::move(name);
    decl_.schema.intKey = intKey;
  }

  // The default is empty rather than "0", because a key is required and has no "none" value. The
  // lambda captures the member pointer by value, so keyText still works after the Builder is gone.
  Builder& Key(std::string name, TableText R::*m) {
    Add(std::move(name), FieldKind::Id, "", {}, TextSetter(m)).required = true;
    decl_.keyText = [m](const R& r) { return r.*m; };
    return *this;
  }
  // Overload for numbered rows. std::to_string gives the key the same text form as in tables with
  // text ids, so id 7 becomes "7".
  Builder& Key(std::string name, int R::*m) {
    Add(std::move(name), FieldKind::Int, "", {}, IntSetter(m)).required = true;
    decl_.keyText = [m](const R& r) { return std::to_string(r.*m); };
    return *this;
  }
  // The default is empty here; use Word where a missing value has to read as "0".
  Builder& Text(std::string name, TableText R::*m) {
    Add(std::move(name), FieldKind::Text, "", {}, TextSetter(m));
    return *this;
  }
  // A text the player reads, translated by the language files.
  Builder& Shown(std::string name, TableText R::*m) {
    Add(std::move(name), FieldKind::Text, "", {}, TextSetter(m)).shown = true;
    // Must run after Add, because the new column's index is the size minus one. For Item, id takes
    // index 0 and name is then stored with index 1.
    decl_.shownTexts.emplace_back(decl_.schema.columns.size() - 1, m);
    return *this;
  }
  // A text whose empty or missing value is "0" (a word of a small vocabulary, "0" for none).
  Builder& Word(std::string name, TableText R::*m) {
    Add(std::move(name), FieldKind::Text, "0", {}, TextSetter(m));
    return *this;
  }
  // The default "0" means no reference. The refs list names the tables in which the id may be
  // found; more than one entry allows more than one source.
  Builder& Id(std::string name, TableText R::*m, Refs refs = {}) {
    Add(std::move(name), FieldKind::Id, "0", std::move(refs), TextSetter(m));
    return *this;
  }
  // This and the next three differ only in the field kind they record. All store into a TableText
  // through TextSetter, so the kind is what tells a reader of the schema how the text is built up.
  Builder& Ids(std::string name, TableText R::*m, Refs refs) {
    Add(std::move(name), FieldKind::IdList, "0", std::move(refs), TextSetter(m));
    return *this;
  }
  Builder& Counts(std::string name, TableText R::*m, Refs refs) {
    Add(std::move(name), FieldKind::CountList, "0", std::move(refs), TextSetter(m));
    return *this;
  }
  Builder& Weights(std::string name, TableText R::*m, Refs refs) {
    Add(std::move(name), FieldKind::WeightList, "0", std::move(refs), TextSetter(m));
    return *this;
  }
  Builder& Rewards(std::string name, TableText R::*m, Refs refs) {
    Add(std::move(name), FieldKind::RewardList, "0", std::move(refs), TextSetter(m));
    return *this;
  }
  // Bounds are passed as double so that Int and Float share the same limits; a 32-bit int converts
  // to double exactly, so no whole-number bound is rounded. The reference c is valid here because
  // nothing is appended to the columns before its last use.
  Builder& Int(std::string name, int R::*m, double min = kNoMin, double max = kNoMax) {
    auto& c = Add(std::move(name), FieldKind::Int, "0", {}, IntSetter(m));
    c.min = min;
    c.max = max;
    return *this;
  }
  Builder& Float(std::string name, float R::*m, double min = kNoMin, double max = kNoMax) {
    auto& c = Add(std::move(name), FieldKind::Float, "0", {}, FloatSetter(m));
    c.min = min;
    c.max = max;
    return *this;
  }
  Builder& Bool(std::string name, bool R::*m) {
    // The default is spelled "false" and not "0", unlike the numeric and id columns.
    Add(std::move(name), FieldKind::Bool, "false", {}, BoolSetter(m));
    return *this;
  }
  // The column just declared must be present and hold a value in every row.
  Builder& Required() {
    // Acts on the last column added, so it must directly follow that column's call: in
    // Shown("name").Required().Text("type") it marks name, not type. At least one column must
    // exist, since back() on an empty vector is undefined.
    decl_.schema.columns.back().required = true;
    return *this;
  }

  // Moves the declaration out and so ends the chain; the Builder must not be used afterwards.
  // Returning by value matters because the Builder in each Make function is a temporary that dies
  // at the end of the statement.
  TableDecl<R> Done() { return std::move(decl_); }

 private:
  using Setter = FieldSetter<R>;

  // The single place where columns grow. It appends to columns and setters together, which keeps
  // entry i of one belonging to entry i of the other; adding to just one would send values to the
  // wrong members. The returned reference is good until the next Add, which may reallocate the
  // vector, so callers finish with it at once.
  ColumnInfo& Add(std::string name, FieldKind kind, std::string def, Refs refs, Setter setter) {
    ColumnInfo c;
    c.name = std::move(name);
    c.kind = kind;
    c.defaultValue = std::move(def);
    c.refs = std::move(refs);
    decl_.schema.columns.push_back(std::move(c));
    decl_.setters.push_back(std::move(setter));
    return decl_.schema.columns.back();
  }
  // Each of these four helpers fills the one Setter member that fits the record field's type.
  // Because the parameter types differ, binding, say, a Float column to an int member fails to
  // compile.
  static Setter TextSetter(TableText R::*m) {
    Setter s;
    s.text = m;
    return s;
  }
  static Setter IntSetter(int R::*m) {
    Setter s;
    s.whole = m;
    return s;
  }
  static Setter FloatSetter(float R::*m) {
    Setter s;
    s.real = m;
    return s;
  }
  static Setter BoolSetter(bool R::*m) {
    Setter s;
    s.flag = m;
    return s;
  }

  TableDecl<R> decl_;
};

// Here effect, require, rec and dmgto refer to player state keys, whereas require in the crafting
// tables lists items. The bullet column points back into Item itself. Limits from 0 to 1 are set
// on fear, block and frozen; the other Float columns have no limits and can hold negative values.
TableDecl<ItemData> MakeItem() {
  using R = ItemData;
  return Builder<R>("Item", false)
      .Key("id", &R::id)
      .Shown("name", &R::name)
      .Required()
      .Text("type", &R::type)
      .Required()
      .Counts("effect", &R::effect, kState)
      .Bool("canuse", &R::canuse)
      .Id("upgrade", &R::upgrade, kSkill)
      .Bool("isdrink", &R::isdrink)
      .Int("valueof", &R::valueof)
      .Word("sound", &R::sound)
      .Word("durablerec", &R::durablerec)
      .Int("durableamount", &R::durableamount)
      .Shown("desc", &R::desc)
      .Word("equiptype", &R::equiptype)
      .Float("magiccostdec", &R::magiccostdec)
      .Float("shootcostdec", &R::shootcostdec)
      .Float("hpto_magic", &R::hpto_magic)
      .Float("meleecostdec", &R::meleecostdec)
      .Float("pstodef", &R::pstodef)
      .Float("frozenarm", &R::frozenarm)
      .Int("agileinc", &R::agileinc)
      .Float("battlechancemul", &R::battlechancemul)
      .Float("tempdownmul", &R::tempdownmul)
      .Float("tempupmul", &R::tempupmul)
      .Int("tempbuff", &R::tempbuff)
      .Float("shootmul", &R::shootmul)
      .Float("magicmul", &R::magicmul)
      .Float("meleemul", &R::meleemul)
      .Float("dmgmul", &R::dmgmul)
      .Float("reitoatk", &R::reitoatk)
      .Float("reitodef", &R::reitodef)
      .Word("weapontype", &R::weapontype)
      .Int("range", &R::range)
      .Int("damage", &R::damage)
      .Int("durable", &R::durable, 0)
      .Counts("require", &R::require, kState)
      .Int("reitodmg", &R::reitodmg)
      .Float("curse", &R::curse)
      .Id("science", &R::science, kScience)
      .Bool("durabledec", &R::durabledec)
      .Float("fear", &R::fear, 0, 1)
      .Float("block", &R::block, 0, 1)
      .Id("bullet", &R::bullet, kItem)
      .Float("frozen", &R::frozen, 0, 1)
      .Weights("dmgto", &R::dmgto, kState)
      .Float("movefaster", &R::movefaster)
      .Float("collectspeed", &R::collectspeed)
      .Float("rewardchancemul", &R::rewardchancemul)
      .Float("runchancemul", &R::runchancemul)
      .Counts("rec", &R::rec, kState)
      .Int("numberid", &R::numberid)
      .Done();
}

// The id is a plain key with no reference list, so this declaration does not tie it to a row of
// Item. Prerequisites come as two separate references, science and requireevent, each "0" when
// there is none.
TableDecl<AlchemyTableData> MakeAlchemy() {
  using R = AlchemyTableData;
  return Builder<R>("AlchemyTable", false)
      .Key("id", &R::id)
      .Float("timeneed", &R::timeneed, 0)
      .Counts("require", &R::require, kItem)
      .Id("science", &R::science, kScience)
      .Id("requireevent", &R::requireevent, kMission)
      .Int("amount", &R::amount)
      .Done();
}

TableDecl<MagicTableData> MakeMagic() {
  using R = MagicTableData;
  return Builder<R>("MagicTable", false)
      .Key("id", &R::id)
      .Float("timeneed", &R::timeneed, 0)
      .Counts("require", &R::require, kItem)
      .Id("science", &R::science, kScience)
      .Id("requireevent", &R::requireevent, kMission)
      .Done();
}

// Has the columns of MakeMagic plus studiotype, which is limited to 0 through 3; a further studio
// type needs the upper bound raised.
TableDecl<MakeTableData> MakeMake() {
  using R = MakeTableData;
  return Builder<R>("MakeTable", false)
      .Key("id", &R::id)
      .Float("timeneed", &R::timeneed, 0)
      .Counts("require", &R::require, kItem)
      .Id("science", &R::science, kScience)
      .Id("requireevent", &R::requireevent, kMission)
      .Int("studiotype", &R::studiotype, 0, 3)
      .Done();
}

// The science column refers to this same table, so one row can depend on another, and building
// ties a row to Building.
TableDecl<ScienceTableData> MakeScience() {
  using R = ScienceTableData;
  return Builder<R>("ScienceTable", false)
      .Key("id", &R::id)
      .Float("timeneed", &R::timeneed, 0)
      .Counts("require", &R::require, kItem)
      .Id("building", &R::building, kBuilding)
      .Id("science", &R::science, kScience)
      .Id("requireevent", &R::requireevent, kMission)
      .Shown("name", &R::name)
      .Required()
      .Shown("desc", &R::desc)
      .Word("type", &R::type)
      .Done();
}

TableDecl<BuildingData> MakeBuilding() {
  using R = BuildingData;
  return Builder<R>("Building", false)
      .Key("id", &R::id)
      .Shown("name", &R::name)
      .Required()
      .Shown("desc", &R::desc)
      .Counts("require", &R::require, kItem)
      .Float("timeneed", &R::timeneed, 0)
      .Id("building", &R::building, kBuilding)
      .Shown("tip", &R::tip)
      .Done();
}

// Both level and building are required, so a row cannot fall back on their "0" defaults. The
// building column names the row of Building it belongs to, while id remains the unique key.
TableDecl<BuildingUpdateData> MakeBuildingUpdate() {
  using R = BuildingUpdateData;
  return Builder<R>("BuildingUpdate", false)
      .Key("id", &R::id)
      .Int("level", &R::level, 0)
      .Required()
      .Id("building", &R::building, kBuilding)
      .Required()
      .Float("timeneed", &R::timeneed, 0)
      .Counts("require", &R::require, kItem)
      .Shown("name", &R::name)
      .Shown("desc", &R::desc)
      .Done();
}

// Rows are numbered, so the cooked item is named separately in itemid. The require column is an id
// list rather than a count list, unlike require in the crafting tables.
TableDecl<CookData> MakeCook() {
  using R = CookData;
  return Builder<R>("Cook", true)
      .Key("id", &R::id)
      .Id("itemid", &R::itemid, kItem)
      .Required()
      .Ids("require", &R::require, kItem)
      .Required()
      .Id("requireevent", &R::requireevent, kMission)
      .Done();
}

// Shared by Alco and Crop, whose columns are the same. Both record types must have all members
// named here with fitting types, or the Decl line that uses this template will not compile; a
// column added here appears in both tables.
template <class R>
TableDecl<R> MakeGrowing(std::string name) {
  return Builder<R>(std::move(name), true)
      .Key("id", &R::id)
      .Shown("desc", &R::desc)
      .Int("timemax", &R::timemax, 0)
      .Float("timeneed", &R::timeneed, 0)
      .Counts("require", &R::require, kItem)
      .Id("itemget", &R::itemget, kItem)
      .Required()
      .Int("itemamount", &R::itemamount, 0)
      .Done();
}

// Here itemget is a count list and can name several items, while MakeGrowing uses a single id plus
// itemamount. The chance column is a fraction from 0 to 1.
TableDecl<TrapData> MakeTrap() {
  using R = TrapData;
  return Builder<R>("Trap", true)
      .Key("id", &R::id)
      .Shown("desc", &R::desc)
      .Counts("require", &R::require, kItem)
      .Counts("itemget", &R::itemget, kItem)
      .Required()
      .Float("chance", &R::chance, 0, 1)
      .Id("science", &R::science, kScience)
      .Done();
}

// The pickrequire column is declared as plain text with no reference list, so its contents are not
// tied to another table by this schema. The temp column has no lower limit and can go below zero.
TableDecl<PlaceData> MakePlace() {
  using R = PlaceData;
  return Builder<R>("Place", false)
      .Key("id", &R::id)
      .Shown("name", &R::name)
      .Required()
      .Weights("things", &R::things, kItem)
      .Shown("thingsdesc", &R::thingsdesc)
      .Counts("mst", &R::mst, kMst)
      .Id("science", &R::science, kScience)
      .Id("requireevent", &R::requireevent, kMission)
      .Float("timeneed", &R::timeneed, 0)
      .Int("resource", &R::resource)
      .Text("pickrequire", &R::pickrequire)
      .Shown("pickdesc", &R::pickdesc)
      .Shown("huntname", &R::huntname)
      .Shown("huntdesc", &R::huntdesc)
      .Word("season", &R::season)
      .Int("temp", &R::temp)
      .Ids("haveevent", &R::haveevent, kMission)
      .Done();
}

// Each row belongs to one Place through the required place column. The things column is a count
// list here but a weight list in Place, so the two texts are not interchangeable.
TableDecl<PlaceResourceData> MakePlaceResource() {
  using R = PlaceResourceData;
  return Builder<R>("PlaceResource", false)
      .Key("id", &R::id)
      .Id("place", &R::place, kPlace)
      .Required()
      .Shown("name", &R::name)
      .Required()
      .Counts("things", &R::things, kItem)
      .Float("circle", &R::circle, 0)
      .Float("timeneed", &R::timeneed, 0)
      .Shown("action", &R::action)
      .Counts("require", &R::require, kItemOrState)
      .Int("initamount", &R::initamount, 0)
      .Id("requireevent", &R::requireevent, kMission)
      .Done();
}

// The lower limit of 1 on maxhp rules out a row that starts with no health. Both reward and
// chanceget refer to items, the first with counts and the second with weights.
TableDecl<MstData> MakeMst() {
  using R = MstData;
  return Builder<R>("Mst", false)
      .Key("id", &R::id)
      .Int("maxhp", &R::maxhp, 1)
      .Required()
      .Int("hpmul", &R::hpmul)
      .Shown("name", &R::name)
      .Required()
      .Int("damage", &R::damage, 0)
      .Int("range", &R::range)
      .Counts("reward", &R::reward, kItem)
      .Weights("chanceget", &R::chanceget, kItem)
      .Float("chasechance", &R::chasechance, 0, 1)
      .Done();
}

// The reward column is the one use of the RewardList kind among these tables. A new dungeontype
// beyond 5 needs the upper bound raised here.
TableDecl<DungeonData> MakeDungeon() {
  using R = DungeonData;
  return Builder<R>("Dungeon", true)
      .Key("id", &R::id)
      .Int("dungeontype", &R::dungeontype, 0, 5)
      .Required()
      .Int("level", &R::level, 0)
      .Required()
      .Weights("mst", &R::mst, kMst)
      .Rewards("reward", &R::reward, kItem)
      .Done();
}

TableDecl<SkillData> MakeSkill() {
  using R = SkillData;
  return Builder<R>("Skill", false)
      .Key("id", &R::id)
      .Bool("istalent", &R::istalent)
      .Shown("name", &R::name)
      .Required()
      .Shown("desc", &R::desc)
      .Float("buff", &R::buff)
      .Int("cost", &R::cost, 0)
      .Int("costinc", &R::costinc, 0)
      .Bool("one", &R::one)
      .Done();
}

// Here name is translated but not required, so a trade may leave it empty; the required field is
// give, the item id.
TableDecl<TradeData> MakeTrade() {
  using R = TradeData;
  return Builder<R>("Trade", false)
      .Key("id", &R::id)
      .Shown("name", &R::name)
      .Id("give", &R::give, kItem)
      .Required()
      .Int("max", &R::max, 0)
      .Int("time", &R::time, 0)
      .Int("day", &R::day, 0)
      .Word("season", &R::season)
      .Word("type", &R::type)
      .Done();
}

TableDecl<PrefixData> MakePrefix() {
  using R = PrefixData;
  return Builder<R>("Prefix", false)
      .Key("id", &R::id)
      .Shown("name", &R::name)
      .Required()
      .Float("buff", &R::buff)
      .Done();
}

TableDecl<TipsData> MakeTips() {
  using R = TipsData;
  return Builder<R>("Tips", true).Key("id", &R::id).Shown("tip", &R::tip).Required().Done();
}

// The requireevent column points back into Mission, which lets missions follow one another. The
// want column accepts items and player state keys, but get accepts items alone. The skill column
// is plain text, not an Id column referring to Skill.
TableDecl<MissionData> MakeMission() {
  using R = MissionData;
  return Builder<R>("Mission", false)
      .Key("id", &R::id)
      .Shown("name", &R::name)
      .Required()
      .Shown("desc", &R::desc)
      .Int("questtype", &R::questtype, 0, 15)
      .Required()
      .Counts("want", &R::want, kItemOrState)
      .Text("skill", &R::skill)
      .Counts("get", &R::get, kItem)
      .Weights("chanceget", &R::chanceget, kItem)
      .Shown("learn", &R::learn)
      .Ids("place", &R::place, kPlace)
      .Shown("d_1", &R::d_1)
      .Shown("d_2", &R::d_2)
      .Id("requireevent", &R::requireevent, kMission)
      .Shown("btn", &R::btn)
      .Shown("givedesc", &R::givedesc)
      .Id("mst", &R::mst, kMst)
      .Bool("forever", &R::forever)
      .Id("buildingtrigger", &R::buildingtrigger, kBuilding)
      .Text("url", &R::url)
      .Word("seasontrigger", &R::seasontrigger)
      .Done();
}

}  // namespace

// clang-format off
template <> const TableDecl<AlchemyTableData>& Decl<AlchemyTableData>() { static const auto d = MakeAlchemy(); return d; }
// Each specialisation builds its declaration on the first call and returns the same object from
// then on. Initialising a function-local static is thread-safe in C++11 and later, and the fixed
// address is what lets AllTableSchemas keep pointers into it. A new table needs a line here and an
// entry in that list.
template <> const TableDecl<MagicTableData>& Decl<MagicTableData>() { static const auto d = MakeMagic(); return d; }
template <> const TableDecl<MakeTableData>& Decl<MakeTableData>() { static const auto d = MakeMake(); return d; }
template <> const TableDecl<BuildingData>& Decl<BuildingData>() { static const auto d = MakeBuilding(); return d; }
template <> const TableDecl<BuildingUpdateData>& Decl<BuildingUpdateData>() { static const auto d = MakeBuildingUpdate(); return d; }
template <> const TableDecl<ItemData>& Decl<ItemData>() { static const auto d = MakeItem(); return d; }
template <> const TableDecl<MissionData>& Decl<MissionData>() { static const auto d = MakeMission(); return d; }
template <> const TableDecl<PlaceData>& Decl<PlaceData>() { static const auto d = MakePlace(); return d; }
template <> const TableDecl<PlaceResourceData>& Decl<PlaceResourceData>() { static const auto d = MakePlaceResource(); return d; }
template <> const TableDecl<MstData>& Decl<MstData>() { static const auto d = MakeMst(); return d; }
template <> const TableDecl<ScienceTableData>& Decl<ScienceTableData>() { static const auto d = MakeScience(); return d; }
template <> const TableDecl<SkillData>& Decl<SkillData>() { static const auto d = MakeSkill(); return d; }
template <> const TableDecl<TradeData>& Decl<TradeData>() { static const auto d = MakeTrade(); return d; }
template <> const TableDecl<AlcoData>& Decl<AlcoData>() { static const auto d = MakeGrowing<AlcoData>("Alco"); return d; }
template <> const TableDecl<CropData>& Decl<CropData>() { static const auto d = MakeGrowing<CropData>("Crop"); return d; }
template <> const TableDecl<TrapData>& Decl<TrapData>() { static const auto d = MakeTrap(); return d; }
template <> const TableDecl<CookData>& Decl<CookData>() { static const auto d = MakeCook(); return d; }
template <> const TableDecl<PrefixData>& Decl<PrefixData>() { static const auto d = MakePrefix(); return d; }
template <> const TableDecl<DungeonData>& Decl<DungeonData>() { static const auto d = MakeDungeon(); return d; }
template <> const TableDecl<TipsData>& Decl<TipsData>() { static const auto d = MakeTips(); return d; }
// clang-format on

const std::vector<const TableSchema*>& AllTableSchemas() {
  // The first call builds all the declarations, since each entry calls Decl. A table missing from
  // this list still works through Decl but cannot be found by name.
  static const std::vector<const TableSchema*> all = {
      &Decl<AlchemyTableData>().schema,   &Decl<MagicTableData>().schema,
      &Decl<MakeTableData>().schema,      &Decl<BuildingData>().schema,
      &Decl<BuildingUpdateData>().schema, &Decl<ItemData>().schema,
      &Decl<MissionData>().schema,        &Decl<PlaceData>().schema,
      &Decl<PlaceResourceData>().schema,  &Decl<MstData>().schema,
      &Decl<ScienceTableData>().schema,   &Decl<SkillData>().schema,
      &Decl<TradeData>().schema,          &Decl<AlcoData>().schema,
      &Decl<CropData>().schema,           &Decl<TrapData>().schema,
      &Decl<CookData>().schema,           &Decl<PrefixData>().schema,
      &Decl<DungeonData>().schema,        &Decl<TipsData>().schema,
  };
  return all;
}

// Compares names exactly and returns null for an unknown one, so callers must check the result:
// "Item" finds a schema, "Item.tsv" does not. The pointer refers to a static declaration and is
// not owned by the caller.
const TableSchema* FindTableSchema(std::string_view name) {
  for (const auto* s : AllTableSchemas()) {
    if (s->name == name) return s;
  }
  return nullptr;
}
