// The table declarations as the content tools read them (`seasons_validate --schema`).
#include "data/schema_export.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Finds a column by table and column name, so the checks below don't depend on where it sits in
// the export. The result refers into `exported`, which must outlive it.
const nlohmann::json& Column(const nlohmann::json& exported, const std::string& table,
                             const std::string& column) {
  for (const auto& t : exported["tables"]) {
    if (t["name"] != table) continue;
    for (const auto& c : t["columns"]) {
      if (c["name"] == column) return c;
    }
  }
  // Static because a reference is returned: a name that isn't found gives this shared null value,
  // not a dangling one.
  static const nlohmann::json none;
  return none;
}

TEST(SchemaExportTest, TheRealSchemaRoundTripsThroughJsonText) {
  // Going through text, not just the json object, also proves that the export survives being
  // written and parsed.
  const auto text = ExportSchema().dump(1);
  const auto back = ImportSchema(nlohmann::json::parse(text));
  const auto& real = AllTableSchemas();
  // Stops the test on a count mismatch, since the loop indexes both lists with one counter.
  ASSERT_EQ(back.size(), real.size());
  for (size_t i = 0; i < real.size(); ++i) {
    EXPECT_EQ(back[i], *real[i]) << real[i]->name;
  }
}

TEST(SchemaExportTest, CarriesKindsKeysReferencesRangesAndShownTexts) {
  const auto e = ExportSchema();
  EXPECT_EQ(e["states"], nlohmann::json(PlayerStateKeys()));
  // This index pins the table order as well: a table declared ahead of Cook shifts it.
  const auto& cook = e["tables"][16];
  EXPECT_EQ(cook["name"], "Cook");
  EXPECT_EQ(cook["file"], "Cook.tsv");
  EXPECT_EQ(cook["key"], "id");
  EXPECT_EQ(cook["intKey"], true);

  EXPECT_EQ(Column(e, "Item", "id")["required"], true);
  EXPECT_EQ(Column(e, "Item", "name")["shown"], true);
  EXPECT_EQ(Column(e, "Item", "type")["shown"], false);
  EXPECT_EQ(Column(e, "Item", "sound")["default"], "0");
  EXPECT_EQ(Column(e, "Item", "canuse")["kind"], "bool");
  EXPECT_EQ(Column(e, "Item", "canuse")["default"], "false");
  // A column can refer to more than one target, and comparing whole arrays fixes their order too.
  EXPECT_EQ(Column(e, "PlaceResource", "require")["refs"],
            nlohmann::json({"Item", std::string(kStateRef)}));
  EXPECT_EQ(Column(e, "Mission", "place")["kind"], "ids");
  EXPECT_EQ(Column(e, "Dungeon", "reward")["kind"], "rewards");
  EXPECT_EQ(Column(e, "Trap", "chance")["min"], 0);
  EXPECT_EQ(Column(e, "Trap", "chance")["max"], 1);
  EXPECT_FALSE(Column(e, "Item", "valueof").contains("min"));  // unbounded
}

TEST(SchemaExportTest, AMalformedExportNamesWhatIsWrong) {
  auto good = [] { return ExportSchema(); };
  // The indexes follow the export order: table 5 is Item, with name and effect as columns 1 and 3,
  // and table 0 is AlchemyTable.
  const struct {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    const char* message;
  } cases[] = {
      {"format", [](nlohmann::json& e) { e["format"] = 99; }, "unknown format 99"},
      {"tables", [](nlohmann::json& e) { e.erase("tables"); }, "no table list"},
      {"kind", [](nlohmann::json& e) { e["tables"][5]["columns"][3]["kind"] = "colour"; },
       "Item.effect: unknown kind \"colour\""},
      {"type", [](nlohmann::json& e) { e["tables"][5]["columns"][1]["shown"] = "yes"; },
       "Item.name: \"shown\" has the wrong type"},
      {"key", [](nlohmann::json& e) { e["tables"][5]["key"] = "name"; },
       "Item: the key is not the first column"},
      {"columns", [](nlohmann::json& e) { e["tables"][0]["columns"] = nlohmann::json::array(); },
       "AlchemyTable: no columns"},
  };
  for (const auto& c : cases) {
    // A fresh export for each case, so one case's damage can't leak into the next.
    auto e = good();
    c.spoil(e);
    try {
      ImportSchema(e);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::runtime_error& err) {
      // Only a fragment has to match. Another exception type, such as the json library's own,
      // isn't caught here and fails the test.
      EXPECT_NE(std::string(err.what()).find(c.message), std::string::npos)
          << c.what << ": " << err.what();
    }
  }
}

}  // namespace
