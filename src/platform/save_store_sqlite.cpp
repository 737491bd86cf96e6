#include "platform/save_store_sqlite.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/log.h"

namespace platform {

struct SqliteSaveStore::MasterKey {
  Key key{};
  ~MasterKey() { OPENSSL_cleanse(key.data(), key.size()); }
};

namespace {

constexpr size_t kSaltSize = 16;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr int kRowFormat = 1;           // layout of a sealed root row
constexpr unsigned char kMapFormat = 1;  // layout of the serialised key/value map
constexpr int kSchemaVersion = 1;
constexpr const char* kCheckInfo = "seasons/save-store/password-check";
constexpr const char* kRootInfo = "seasons/save-store/root";

// Bytes that are wiped when they go away (plaintexts, derived keys).
struct SecretBytes {
  std::string bytes;
  ~SecretBytes() {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  }
};

struct KeyWiper {
  SqliteSaveStore::Key& key;
  ~KeyWiper() { OPENSSL_cleanse(key.data(), key.size()); }
};

std::string RandomBytes(size_t n) {
  std::string out(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1) {
    return {};
  }
  return out;
}

const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// --- key derivation ----------------------------------------------------------------------------

bool Hkdf(const SqliteSaveStore::Key& master, const std::string& salt, const std::string& info,
          SqliteSaveStore::Key& out) {
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
  if (!kdf) return false;
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
  EVP_KDF_free(kdf);
  if (!ctx) return false;
  char digest[] = "SHA256";
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<unsigned char*>(master.data()),
                                        master.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(salt.data()),
                                        salt.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(info.data()),
                                        info.size()),
      OSSL_PARAM_construct_end()};
  bool ok = EVP_KDF_derive(ctx, out.data(), out.size(), params) == 1;
  EVP_KDF_CTX_free(ctx);
  return ok;
}

std::string RootInfo(const std::string& root) {
  std::string info = kRootInfo;
  info.push_back('\0');
  info += root;
  return info;
}

std::string Sha256(const std::string& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), out, &n, EVP_sha256(), nullptr);
  return std::string(reinterpret_cast<char*>(out), n);
}

// The master key of (password, salt, rounds), stretched at most once per process.
std::shared_ptr<const SqliteSaveStore::MasterKey> StretchPassword(const std::string& password,
                                                                   const std::string& salt,
                                                                   int iterations) {
  struct Entry {
    std::string passwordDigest;
    std::string salt;
    int iterations;
    std::shared_ptr<const SqliteSaveStore::MasterKey> key;
  };
  static std::mutex mutex;
  static std::vector<Entry> cache;
  std::string digest = Sha256(password);
  {
    std::lock_guard lock(mutex);
    for (const Entry& e : cache) {
      if (e.iterations == iterations && e.salt == salt &&
          CRYPTO_memcmp(e.passwordDigest.data(), digest.data(), digest.size()) == 0) {
        return e.key;
      }
    }
  }
  auto key = std::make_shared<SqliteSaveStore::MasterKey>();
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), U(salt),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(),
                        static_cast<int>(key->key.size()), key->key.data()) != 1) {
    return nullptr;
  }
  std::lock_guard lock(mutex);
  cache.push_back({digest, salt, iterations, key});
  return key;
}

// --- sealing -----------------------------------------------------------------------------------

struct Sealed {
  std::string nonce, ciphertext, tag;
};

std::optional<Sealed> Seal(const SqliteSaveStore::Key& key, const std::string& aad,
                           const std::string& plaintext) {
  Sealed out;
  out.nonce = RandomBytes(kNonceSize);
  if (out.nonce.size() != kNonceSize) return std::nullopt;
  out.ciphertext.resize(plaintext.size());
  out.tag.resize(kTagSize);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return std::nullopt;
  int len = 0, total = 0;
  bool ok =
      EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
      EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), U(out.nonce)) == 1 &&
      EVP_EncryptUpdate(ctx, nullptr, &len, U(aad), static_cast<int>(aad.size())) == 1 &&
      EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.ciphertext.data()), &len,
                        U(plaintext), static_cast<int>(plaintext.size())) == 1;
  total = len;
  ok = ok &&
       EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.ciphertext.data()) + total,
                           &len) == 1 &&
       EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, out.tag.data()) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  return out;
}

// The plaintext, or nothing when the tag does not authenticate (the partial plaintext is wiped).
bool OpenSealed(const SqliteSaveStore::Key& key, const std::string& aad, const Sealed& in,
                SecretBytes& plaintext) {
  if (in.nonce.size() != kNonceSize || in.tag.size() != kTagSize) return false;
  plaintext.bytes.assign(in.ciphertext.size(), '\0');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return false;
  int len = 0, total = 0;
  std::string tag = in.tag;
  bool ok =
      EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx, nullptr, nullptr, key.data(), U(in.nonce)) == 1 &&
      EVP_DecryptUpdate(ctx, nullptr, &len, U(aad), static_cast<int>(aad.size())) == 1 &&
      EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plaintext.bytes.data()), &len,
                        U(in.ciphertext), static_cast<int>(in.ciphertext.size())) == 1;
  total = len;
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1;
  ok = ok && EVP_DecryptFinal_ex(
                 ctx, reinterpret_cast<unsigned char*>(plaintext.bytes.data()) + total, &len) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) {
    OPENSSL_cleanse(plaintext.bytes.data(), plaintext.bytes.size());
    plaintext.bytes.clear();
  }
  return ok;
}

// --- the serialised map ------------------------------------------------------------------------
// version byte, entry count, then per entry: kind (1 text, 2 boolean), key, value. Lengths and
// counts are 32-bit little-endian.

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void Serialise(const SaveValues& values, std::string& out) {
  out.clear();
  out.push_back(static_cast<char>(kMapFormat));
  PutU32(out, static_cast<uint32_t>(values.size()));
  for (const auto& [key, value] : values) {
    const std::string* text = std::get_if<std::string>(&value);
    out.push_back(text ? 1 : 2);
    PutU32(out, static_cast<uint32_t>(key.size()));
    out += key;
    if (text) {
      PutU32(out, static_cast<uint32_t>(text->size()));
      out += *text;
    } else {
      out.push_back(std::get<bool>(value) ? 1 : 0);
    }
  }
}

bool Deserialise(const std::string& in, SaveValues& values) {
  size_t pos = 0;
  auto u32 = [&](uint32_t& v) {
    if (in.size() - pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
    pos += 4;
    return true;
  };
  auto bytes = [&](uint32_t n, std::string& s) {
    if (in.size() - pos < n) return false;
    s.assign(in, pos, n);
    pos += n;
    return true;
  };
  if (in.empty() || static_cast<unsigned char>(in[0]) != kMapFormat) return false;
  pos = 1;
  uint32_t count = 0;
  if (!u32(count)) return false;
  values.clear();
  for (uint32_t i = 0; i < count; ++i) {
    if (pos >= in.size()) return false;
    unsigned char kind = static_cast<unsigned char>(in[pos++]);
    uint32_t n = 0;
    std::string key;
    if (!u32(n) || !bytes(n, key)) return false;
    if (kind == 1) {
      std::string text;
      if (!u32(n) || !bytes(n, text)) return false;
      values[key] = std::move(text);
    } else if (kind == 2) {
      if (pos >= in.size()) return false;
      unsigned char b = static_cast<unsigned char>(in[pos++]);
      if (b > 1) return false;
      values[key] = b == 1;
    } else {
      return false;
    }
  }
  return pos == in.size();
}

// --- SQLite ------------------------------------------------------------------------------------

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return rc_ == SQLITE_OK && stmt_; }
  Statement& Text(int i, const std::string& s) {
    if (ok()) rc_ = sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Blob(int i, const std::string& s) {
    if (ok()) rc_ = sqlite3_bind_blob(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Int(int i, int64_t v) {
    if (ok()) rc_ = sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() {
    if (!ok()) return rc_ == SQLITE_OK ? SQLITE_ERROR : rc_;
    int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) rc_ = rc;
    return rc;
  }
  std::string ColumnBytes(int i) const {
    const void* p = sqlite3_column_blob(stmt_, i);
    int n = sqlite3_column_bytes(stmt_, i);
    return p ? std::string(static_cast<const char*>(p), n) : std::string();
  }
  std::string ColumnText(int i) const {
    const unsigned char* p = sqlite3_column_text(stmt_, i);
    int n = sqlite3_column_bytes(stmt_, i);
    return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
  }
  int64_t ColumnInt(int i) const { return sqlite3_column_int64(stmt_, i); }
  std::string Error() const { return sqlite3_errmsg(db_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// Runs a fixed statement (no values from outside); false and `error` on failure.
bool Exec(sqlite3* db, const char* sql, std::string* error) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    if (error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
  }
  return true;
}

// Rolls back an open transaction unless it was committed.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) {}
  ~Transaction() {
    if (open_) Exec(db_, "ROLLBACK", nullptr);
  }
  bool Begin(std::string* error) { return open_ = Exec(db_, "BEGIN IMMEDIATE", error); }
  bool Commit(std::string* error) {
    if (!Exec(db_, "COMMIT", error)) return false;
    open_ = false;
    return true;
  }

 private:
  sqlite3* db_;
  bool open_ = false;
};

std::string Quote(const std::string& root) { return "\"" + root + "\""; }

}  // namespace

// --- opening -----------------------------------------------------------------------------------

std::unique_ptr<SqliteSaveStore> SqliteSaveStore::Open(const SqliteSaveStoreOptions& options,
                                                       std::string* error) {
  std::unique_ptr<SqliteSaveStore> store(new SqliteSaveStore());
  std::string why;
  if (!store->Prepare(options, &why)) {
    if (error) *error = why;
    log::Error("save store not opened: {}", why);
    return nullptr;
  }
  return store;
}

bool SqliteSaveStore::Prepare(const SqliteSaveStoreOptions& options, std::string* error) {
  file_ = options.file;
  password_ = options.password;
  const std::string where = "the save file " + file_.string();
  if (options.kdfIterations < 1) {
    *error = "the key stretch needs at least one round";
    return false;
  }
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  if (ec) {
    *error = "the folder " + file_.parent_path().string() + " cannot be made (" + ec.message() + ").";
    return false;
  }
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) {
    *error = where + " cannot be opened (" + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) + ").";
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);

  std::string why;
  {
    Statement mode(db_, "PRAGMA journal_mode=WAL");
    if (mode.Step() != SQLITE_ROW) {
      *error = where + " is not a save database or cannot be read (" + mode.Error() + ").";
      return false;
    }
    if (mode.ColumnText(0) != "wal") log::Warn("save store: journal mode is {}", mode.ColumnText(0));
  }
  if (!Exec(db_, "PRAGMA synchronous=FULL", &why)) {
    *error = where + " cannot be set up (" + why + ").";
    return false;
  }
  {
    Statement check(db_, "PRAGMA quick_check");
    std::string findings;
    int step;
    while ((step = check.Step()) == SQLITE_ROW) {
      std::string line = check.ColumnText(0);
      if (line != "ok") findings += (findings.empty() ? "" : "; ") + line;
    }
    if (step != SQLITE_DONE) findings = check.Error();
    if (!findings.empty()) {
      integrityProblem_ = "The save file " + file_.string() +
                          " is damaged (" + findings.substr(0, 300) +
                          "). Saves can still be read where possible but nothing will be "
                          "written to it; keep a copy of the file.";
      log::Error("{}", integrityProblem_);
    }
  }

  if (!readOnly()) {
    Transaction tx(db_);
    std::string iterText = std::to_string(options.kdfIterations);
    std::string salt = RandomBytes(kSaltSize);
    if (salt.size() != kSaltSize) {
      *error = "no random bytes for the key salt";
      return false;
    }
    bool ok = tx.Begin(&why) &&
              Exec(db_,
                   "CREATE TABLE IF NOT EXISTS store_meta("
                   " name TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;"
                   "CREATE TABLE IF NOT EXISTS roots("
                   " name TEXT PRIMARY KEY NOT NULL, format INTEGER NOT NULL,"
                   " salt BLOB NOT NULL, nonce BLOB NOT NULL, tag BLOB NOT NULL,"
                   " sealed BLOB NOT NULL) WITHOUT ROWID;",
                   &why);
    if (ok) {
      Statement put(db_, "INSERT OR IGNORE INTO store_meta(name, value) VALUES(?1, ?2)");
      ok = put.Text(1, "kdf_salt").Blob(2, salt).Step() == SQLITE_DONE;
      if (!ok) why = put.Error();
    }
    if (ok) {
      Statement put(db_, "INSERT OR IGNORE INTO store_meta(name, value) VALUES(?1, ?2)");
      ok = put.Text(1, "kdf_iterations").Blob(2, iterText).Step() == SQLITE_DONE;
      if (!ok) why = put.Error();
    }
    if (ok) {
      Statement put(db_, "INSERT OR IGNORE INTO store_meta(name, value) VALUES(?1, ?2)");
      ok = put.Text(1, "schema").Blob(2, std::to_string(kSchemaVersion)).Step() == SQLITE_DONE;
      if (!ok) why = put.Error();
    }
    if (!ok || !tx.Commit(&why)) {
      *error = where + " cannot be set up (" + why + ").";
      return false;
    }
  }

  // The key settings of this database.
  {
    Statement get(db_, "SELECT name, value FROM store_meta WHERE name IN (?1, ?2, ?3)");
    get.Text(1, "kdf_salt").Text(2, "kdf_iterations").Text(3, "verifier");
    int step;
    std::string iterText;
    while ((step = get.Step()) == SQLITE_ROW) {
      std::string name = get.ColumnText(0);
      if (name == "kdf_salt") kdfSalt_ = get.ColumnBytes(1);
      if (name == "kdf_iterations") iterText = get.ColumnBytes(1);
      if (name == "verifier") verifier_ = get.ColumnBytes(1);
    }
    if (step != SQLITE_DONE) {
      *error = where + " cannot be read (" + get.Error() + ").";
      return false;
    }
    iterations_ = std::atoi(iterText.c_str());
    if (kdfSalt_.size() != kSaltSize || iterations_ < 1) {
      *error = where + " has no usable key settings; it was left as it is.";
      return false;
    }
    if (iterations_ != options.kdfIterations) {
      log::Info("save store: this database stretches its key with {} rounds (setting: {})",
                iterations_, options.kdfIterations);
    }
  }
  return true;
}

SqliteSaveStore::~SqliteSaveStore() {
  if (stretch_.valid()) stretch_.wait();
  if (!password_.empty()) OPENSSL_cleanse(password_.data(), password_.size());
  if (db_) sqlite3_close_v2(db_);
}

// --- the key -----------------------------------------------------------------------------------

void SqliteSaveStore::BeginKeyStretch() {
  if (stretchStarted_) return;
  stretchStarted_ = true;
  std::string password = password_, salt = kdfSalt_;
  int rounds = iterations_;
  stretch_ = std::async(std::launch::async, [password, salt, rounds]() mutable {
               auto key = StretchPassword(password, salt, rounds);
               OPENSSL_cleanse(password.data(), password.size());
               return key;
             }).share();
}

const SqliteSaveStore::MasterKey* SqliteSaveStore::Master() {
  if (!stretchStarted_) {
    // Asked before anyone started the stretch: do it here rather than spawn a thread to wait on.
    stretchStarted_ = true;
    std::promise<std::shared_ptr<const MasterKey>> done;
    done.set_value(StretchPassword(password_, kdfSalt_, iterations_));
    stretch_ = done.get_future().share();
  }
  const MasterKey* master = stretch_.get().get();
  if (!master) {
    if (passwordProblem_.empty()) passwordProblem_ = "The save key could not be derived.";
    return nullptr;
  }
  if (keyChecked_) return passwordProblem_.empty() ? master : nullptr;
  keyChecked_ = true;
  Key check{};
  KeyWiper wipe{check};
  if (!Hkdf(master->key, kdfSalt_, kCheckInfo, check)) {
    passwordProblem_ = "The save key could not be derived.";
    return nullptr;
  }
  std::string checkBytes(reinterpret_cast<const char*>(check.data()), check.size());
  if (verifier_.empty()) {
    // A database without a check value gets one from the first key, unless it already holds
    // roots (then the roots' own tags are the only judge).
    if (readOnly()) return master;
    Statement count(db_, "SELECT COUNT(*) FROM roots");
    if (count.Step() == SQLITE_ROW && count.ColumnInt(0) == 0) {
      Statement put(db_, "INSERT OR IGNORE INTO store_meta(name, value) VALUES(?1, ?2)");
      if (put.Text(1, "verifier").Blob(2, checkBytes).Step() == SQLITE_DONE) verifier_ = checkBytes;
    }
    return master;
  }
  if (verifier_.size() != checkBytes.size() ||
      CRYPTO_memcmp(verifier_.data(), checkBytes.data(), checkBytes.size()) != 0) {
    passwordProblem_ = "The save password does not match the save file " + file_.string() +
                       ". No save can be read and nothing will be written until the password "
                       "setting is put back.";
    log::Error("{}", passwordProblem_);
    return nullptr;
  }
  return master;
}

bool SqliteSaveStore::WaitForKey() { return Master() != nullptr; }

std::string SqliteSaveStore::OpenProblem() {
  Master();
  if (!passwordProblem_.empty()) return passwordProblem_;
  return integrityProblem_;
}

std::string SqliteSaveStore::WriteRefusal() {
  if (!integrityProblem_.empty()) return integrityProblem_;
  if (!Master()) return passwordProblem_;
  return {};
}

// --- operations --------------------------------------------------------------------------------

bool SqliteSaveStore::Exists(const std::string& root) {
  Statement find(db_, "SELECT 1 FROM roots WHERE name = ?1");
  int step = find.Text(1, root).Step();
  if (step == SQLITE_ROW) return true;
  if (step == SQLITE_DONE) return false;
  // Unknown: say it is there, so nobody starts it afresh; reading it reports the problem.
  log::Error("save store: cannot look up {}: {}", Quote(root), find.Error());
  return true;
}

SaveResult SqliteSaveStore::Delete(const std::string& root) {
  if (std::string refusal = WriteRefusal(); !refusal.empty()) return SaveResult::Fail(refusal);
  Statement del(db_, "DELETE FROM roots WHERE name = ?1");
  if (del.Text(1, root).Step() != SQLITE_DONE) {
    std::string why = "The save " + Quote(root) + " could not be deleted (" + del.Error() + ").";
    log::Error("{}", why);
    return SaveResult::Fail(why);
  }
  return SaveResult::Ok();
}

namespace {

// Reads and opens one root row inside the caller's statement scope.
RootLoad ReadRoot(sqlite3* db, const SqliteSaveStore::MasterKey* master, const std::string& root,
                  const std::string& passwordProblem) {
  RootLoad load;
  Statement get(db, "SELECT format, salt, nonce, tag, sealed FROM roots WHERE name = ?1");
  int step = get.Text(1, root).Step();
  if (step == SQLITE_DONE) return load;
  load.state = RootState::kDamaged;
  if (step != SQLITE_ROW) {
    load.problem = "the save file could not be read (" + get.Error() + ")";
    return load;
  }
  if (!master) {
    load.problem = passwordProblem.empty() ? "the save key is not available" : passwordProblem;
    return load;
  }
  int64_t format = get.ColumnInt(0);
  std::string salt = get.ColumnBytes(1);
  Sealed sealed{get.ColumnBytes(2), get.ColumnBytes(4), get.ColumnBytes(3)};
  if (format != kRowFormat || salt.size() != kSaltSize) {
    load.problem = "it was written in a form this version does not know";
    return load;
  }
  SqliteSaveStore::Key key{};
  KeyWiper wipe{key};
  SecretBytes plain;
  if (!Hkdf(master->key, salt, RootInfo(root), key) || !OpenSealed(key, root, sealed, plain)) {
    load.problem = "it does not authenticate: it was sealed with another password or its bytes "
                   "are damaged";
    return load;
  }
  if (!Deserialise(plain.bytes, load.values)) {
    load.values.clear();
    load.problem = "its contents are malformed";
    return load;
  }
  load.state = RootState::kReadable;
  return load;
}

}  // namespace

RootLoad SqliteSaveStore::Load(const std::string& root) {
  const MasterKey* master = Master();
  RootLoad load = ReadRoot(db_, master, root, passwordProblem_);
  if (load.state == RootState::kDamaged) {
    log::Error("save store: the save {} cannot be read: {}", Quote(root), load.problem);
  }
  return load;
}

SaveResult SqliteSaveStore::Apply(const std::string& root, const SaveValues& changes,
                                  WriteMode mode) {
  if (std::string refusal = WriteRefusal(); !refusal.empty()) return SaveResult::Fail(refusal);
  const MasterKey* master = Master();
  auto fail = [&](const std::string& why) {
    std::string message = "The save " + Quote(root) + " was not written: " + why + ".";
    log::Error("{}", message);
    return SaveResult::Fail(message);
  };

  std::string why;
  Transaction tx(db_);
  if (!tx.Begin(&why)) return fail(why);
  RootLoad current = ReadRoot(db_, master, root, passwordProblem_);
  if (current.state == RootState::kDamaged) {
    if (mode != WriteMode::kReplaceDamaged) {
      return fail("the stored save cannot be read (" + current.problem +
                  "), and it is kept as it is rather than overwritten");
    }
    log::Warn("save store: replacing the unreadable save {} as asked", Quote(root));
    current.values.clear();
  }
  for (const auto& [key, value] : changes) current.values[key] = value;

  SecretBytes plain;
  Serialise(current.values, plain.bytes);
  std::string salt = RandomBytes(kSaltSize);
  if (salt.size() != kSaltSize) return fail("no random bytes");
  Key key{};
  KeyWiper wipe{key};
  if (!Hkdf(master->key, salt, RootInfo(root), key)) return fail("the key could not be derived");
  std::optional<Sealed> sealed = Seal(key, root, plain.bytes);
  if (!sealed) return fail("it could not be encrypted");

  Statement put(db_,
                "INSERT OR REPLACE INTO roots(name, format, salt, nonce, tag, sealed) "
                "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  put.Text(1, root).Int(2, kRowFormat).Blob(3, salt).Blob(4, sealed->nonce).Blob(5, sealed->tag);
  put.Blob(6, sealed->ciphertext);
  if (put.Step() != SQLITE_DONE) return fail(put.Error());
  if (!tx.Commit(&why)) return fail(why);
  return SaveResult::Ok();
}

}  // namespace platform
