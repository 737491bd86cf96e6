#pragma once
// What the save store tests share: options for a store in a test folder (few key-stretch rounds:
// the tests are about the store, not the cost of the stretch), opening it, committing values, and
// reaching past the store into the raw database to damage it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/save_store.h"
#include "platform/save_store_sqlite.h"

namespace test_support {

inline constexpr int kTestKdfRounds = 1000;

inline platform::SqliteSaveStoreOptions StoreOptions(const std::filesystem::path& file,
                                                     const std::string& password = "mzqt",
                                                     int rounds = kTestKdfRounds) {
  platform::SqliteSaveStoreOptions o;
  o.file = file;
  o.password = password;
  o.kdfIterations = rounds;
  return o;
}

// The store, or nothing with the reason in `error`.
inline std::unique_ptr<platform::SqliteSaveStore> OpenStore(
    const platform::SqliteSaveStoreOptions& o, std::string* error = nullptr) {
  std::string why;
  auto store = platform::SqliteSaveStore::Open(o, &why);
  if (error) *error = why;
  return store;
}
// The store; a failure to open fails the test.
inline std::unique_ptr<platform::SqliteSaveStore> OpenOrFail(
    const platform::SqliteSaveStoreOptions& o) {
  std::string error;
  auto store = platform::SqliteSaveStore::Open(o, &error);
  EXPECT_TRUE(store) << error;
  return store;
}

// One batch of values for one root; a refused commit fails the test.
inline void Commit(platform::ISaveStore& store, const std::string& root,
                   const platform::SaveValues& values,
                   platform::WriteMode mode = platform::WriteMode::kKeepExisting) {
  platform::SaveWriter w = store.Writer(root, mode);
  for (const auto& [k, v] : values) {
    if (auto* s = std::get_if<std::string>(&v))
      w.Write(k, *s);
    else
      w.Write(k, std::get<bool>(v));
  }
  auto result = w.Commit();
  ASSERT_TRUE(result) << result.message;
}
inline void Put(platform::ISaveStore& store, const std::string& root, const std::string& key,
                const std::string& value) {
  Commit(store, root, {{key, value}});
}

// Runs SQL on the raw database, past the store (to damage it): statements as they stand, or
// one statement with `args` bound to its parameters.
inline void RawSql(const std::filesystem::path& file, const std::string& sql,
                   const std::vector<std::string>& args = {}) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  if (args.empty()) {
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
  } else {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    for (size_t i = 0; stmt && i < args.size(); ++i) {
      sqlite3_bind_text(stmt, static_cast<int>(i + 1), args[i].data(),
                        static_cast<int>(args[i].size()), SQLITE_TRANSIENT);
    }
    if (stmt) {
      EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
}

// The first column of every row a query gives, as bytes.
inline std::vector<std::string> RawColumn(const std::filesystem::path& file,
                                          const std::string& sql) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK) {
    while (sqlite3_step(q) == SQLITE_ROW) {
      const void* p = sqlite3_column_blob(q, 0);
      out.emplace_back(p ? static_cast<const char*>(p) : "", sqlite3_column_bytes(q, 0));
    }
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  return out;
}

}  // namespace test_support
