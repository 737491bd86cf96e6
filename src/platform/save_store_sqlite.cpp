#include "platform/save_store_sqlite.h"

#include <fcntl.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/log.h"

namespace platform {

// The stretched key is shared between the stretch cache and the store's future, and its bytes are
// wiped when the last holder lets go.
struct SqliteSaveStore::MasterKey {
  Key key{};
  ~MasterKey() { OPENSSL_cleanse(key.data(), key.size()); }
};

struct SqliteSaveStore::RootKey {
  std::string salt;
  Key key{};
  int commits = 0;
  EVP_CIPHER_CTX* sealer = nullptr;  // set up with the key (null: each seal sets one up)
  ~RootKey() {
    EVP_CIPHER_CTX_free(sealer);
    OPENSSL_cleanse(key.data(), key.size());
  }
};

namespace {

constexpr size_t kSaltSize = 16;
// Commits sealed under one root key before a fresh salt gives another (each seals one to three
// texts under fresh random nonces: far below the 2^32 such nonces one key may take).
constexpr int kKeyCommits = 1 << 16;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr int kRowFormat = 1;  // layout of a sealed root row
// A row of `roots` in this form holds nothing itself: the root's contents are its newest row in
// `root_versions`, so a save that keeps earlier saves adds a row there and leaves the old one
// where it is instead of copying it.
constexpr int kInVersionsFormat = 2;
// A row of `root_versions` in this form is a save of a root stored in sections: its `sealed`
// column holds the ids of the section rows it is made of (u32 count, then each id as a varint,
// PutId), in the clear so that pruning needs no key, followed by the sealed list header
// (kListFormat, u32 count). The header is sealed with the ids and the tags of the rows
// as associated data, so no row can be swapped for another, from this save or any other.
constexpr int kSectionsFormat = 3;
constexpr unsigned char kListFormat = 1;
constexpr unsigned char kMapFormat = 1;  // layout of the serialised key/value map
// 2: roots may live in root_versions (kInVersionsFormat). A file of layout 1 is read as it is and
// becomes layout 2 with its first such row; a game that knows only layout 1 then leaves it alone.
// 3: roots in root_versions are stored in sections (kSectionsFormat); a file of layout 1 or 2
// becomes layout 3 with its first such save, and a game that knows only 1 and 2 leaves it alone.
constexpr int kSchemaVersion = 3;
constexpr int kVersionsSchemaVersion = 2;
constexpr int kFirstSchemaVersion = 1;
constexpr const char* kCheckInfo = "seasons/save-store/password-check";
constexpr const char* kRootInfo = "seasons/save-store/root";
// The key of a save's section rows and of its list: HKDF over the save's salt and this with the
// root's name. Rows and lists carry their own associated data, so neither opens as the other.
constexpr const char* kSectionsInfo = "seasons/save-store/sections";
constexpr std::string_view kSectionAad = "section";
constexpr std::string_view kListAad = "list";

// Bytes that are wiped when they go away (plaintexts, derived keys).
struct SecretBytes {
  // The wipe covers the current buffer. A string that grows leaves older copies in freed memory,
  // so Serialise reserves the space and OpenSealed sets the size before any plaintext goes in.
  std::string bytes;
  ~SecretBytes() {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  }
};

// Holds a reference, so it is declared after the key it wipes: locals are destroyed in reverse
// order and the key is still alive then.
struct KeyWiper {
  SqliteSaveStore::Key& key;
  ~KeyWiper() { OPENSSL_cleanse(key.data(), key.size()); }
};

// From the kernel's random source: the key salt of a new file, and every salt and nonce a save
// seals with (one call, without the locks and reseeding checks of OpenSSL's generator).
std::string KernelRandomBytes(size_t n) {
  std::string out(n, '\0');
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::getrandom(out.data() + got, n - got, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return {};
    got += static_cast<size_t>(r);
  }
  return out;
}

const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// --- key derivation ----------------------------------------------------------------------------

// HKDF-SHA256 (RFC 5869) of one 32-byte block: PRK = HMAC(salt, master), OKM = HMAC(PRK, info
// || 0x01). Written out over one HMAC context per thread, because the library's HKDF looks the
// MAC up again on every call, which costs more than the two HMACs themselves.
bool Hkdf(const SqliteSaveStore::Key& master, const std::string& salt, const std::string& info,
          SqliteSaveStore::Key& out) {
  struct Mac {
    EVP_MAC_CTX* ctx = nullptr;
    Mac() {
      EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
      if (!mac) return;
      ctx = EVP_MAC_CTX_new(mac);
      EVP_MAC_free(mac);
      char digest[] = "SHA256";
      OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                             OSSL_PARAM_construct_end()};
      if (ctx && EVP_MAC_CTX_set_params(ctx, params) != 1) {
        EVP_MAC_CTX_free(ctx);
        ctx = nullptr;
      }
    }
    ~Mac() { EVP_MAC_CTX_free(ctx); }
  };
  thread_local Mac hmac;
  EVP_MAC_CTX* ctx = hmac.ctx;
  if (!ctx) return false;
  SqliteSaveStore::Key prk{};
  KeyWiper wipe{prk};
  size_t n = 0;
  const unsigned char one = 1;
  // An empty salt stands for a block of zeros (RFC 5869 2.2); HMAC pads a short key so anyway.
  const unsigned char zero = 0;
  const unsigned char* saltBytes =
      salt.empty() ? &zero : reinterpret_cast<const unsigned char*>(salt.data());
  return EVP_MAC_init(ctx, saltBytes, salt.empty() ? 1 : salt.size(), nullptr) == 1 &&
         EVP_MAC_update(ctx, master.data(), master.size()) == 1 &&
         EVP_MAC_final(ctx, prk.data(), &n, prk.size()) == 1 && n == prk.size() &&
         EVP_MAC_init(ctx, prk.data(), prk.size(), nullptr) == 1 &&
         EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(info.data()), info.size()) ==
             1 &&
         EVP_MAC_update(ctx, &one, 1) == 1 && EVP_MAC_final(ctx, out.data(), &n, out.size()) == 1 &&
         n == out.size();
}

// Ties a row's key to its root name. For "archive0" the result is kRootInfo, a zero byte, then
// archive0; a row copied under another name derives a different key and does not open.
std::string RootInfo(const std::string& root) {
  std::string info = kRootInfo;
  info.push_back('\0');
  info += root;
  return info;
}

std::string SectionsInfo(const std::string& root) {
  std::string info = kSectionsInfo;
  info.push_back('\0');
  info += root;
  return info;
}

// "section\0root" or "list\0root\0".
std::string Aad(std::string_view kind, const std::string& root) {
  std::string aad(kind);
  aad.push_back('\0');
  aad += root;
  if (kind == kListAad) aad.push_back('\0');
  return aad;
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
  // Shared by the stores of the process, so reopening a database with the same password, salt and
  // rounds skips the stretch. Entries hold a digest of the password instead of its text.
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

// The cipher, looked up once: the library's legacy handle is looked up again on every use.
const EVP_CIPHER* Aes256Gcm() {
  static EVP_CIPHER* const fetched = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
  return fetched ? fetched : EVP_aes_256_gcm();
}

// A context set up with the cipher and `key`, for many seals under fresh nonces (the key's
// schedule is worked out once); freed with EVP_CIPHER_CTX_free, which wipes it.
EVP_CIPHER_CTX* KeyedContext(const SqliteSaveStore::Key& key) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (ctx && (EVP_EncryptInit_ex(ctx, Aes256Gcm(), nullptr, nullptr, nullptr) != 1 ||
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
              EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), nullptr) != 1)) {
    EVP_CIPHER_CTX_free(ctx);
    ctx = nullptr;
  }
  return ctx;
}

// Seals under a fresh nonce the caller drew (kNonceSize random bytes), with `keyed` (a
// KeyedContext of `key`) when there is one.
std::optional<Sealed> Seal(const SqliteSaveStore::Key& key, const std::string& aad,
                           const std::string& plaintext, std::string nonce,
                           EVP_CIPHER_CTX* keyed = nullptr) {
  Sealed out;
  out.nonce = std::move(nonce);
  if (out.nonce.size() != kNonceSize) return std::nullopt;
  out.ciphertext.resize(plaintext.size());
  out.tag.resize(kTagSize);
  EVP_CIPHER_CTX* ctx = keyed ? keyed : EVP_CIPHER_CTX_new();
  if (!ctx) return std::nullopt;
  int len = 0, total = 0;
  bool ok =
      (keyed ? EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, U(out.nonce)) == 1
             : EVP_EncryptInit_ex(ctx, Aes256Gcm(), nullptr, nullptr, nullptr) == 1 &&
                   EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
                   EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), U(out.nonce)) == 1) &&
      EVP_EncryptUpdate(ctx, nullptr, &len, U(aad), static_cast<int>(aad.size())) == 1 &&
      EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.ciphertext.data()), &len,
                        U(plaintext), static_cast<int>(plaintext.size())) == 1;
  total = len;
  ok = ok &&
       EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.ciphertext.data()) + total,
                           &len) == 1 &&
       EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, out.tag.data()) == 1;
  if (!keyed) EVP_CIPHER_CTX_free(ctx);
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
  bool ok = EVP_DecryptInit_ex(ctx, Aes256Gcm(), nullptr, nullptr, nullptr) == 1 &&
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
  // Lowest byte first: 300 is 0x12c and becomes 2c 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void Serialise(const SaveValues& values, std::string& out) {
  out.clear();
  // An upper bound, reserved in one go so that the string does not grow and leave unwiped copies
  // of the plaintext behind. Five is the version byte and the count; nine per entry is more than
  // the kind byte and key length need. For {"a": true} it reserves 5 + 9 + 1 + 1 = 16 and writes
  // 12.
  size_t bytes = 5;
  for (const auto& [key, value] : values) {
    const std::string* text = std::get_if<std::string>(&value);
    bytes += 9 + key.size() + (text ? 4 + text->size() : 1);
  }
  out.reserve(bytes);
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

// Accepts only input that is consumed exactly. The 12 bytes 01, 01 00 00 00, 02, 01 00 00 00, 61,
// 01 give {"a": true}: version, one entry, boolean, key length 1, "a", true. On false, values may
// hold part of the entries, so the caller must discard them.
bool Deserialise(const std::string& in, SaveValues& values) {
  size_t pos = 0;
  auto u32 = [&](uint32_t& v) {
    if (in.size() - pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<uint32_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
    pos += 4;
    return true;
  };
  auto bytes = [&](uint32_t n, std::string& s) {
    // Comparing with what is left keeps a damaged length from reaching past the end; pos never
    // exceeds in.size(), so the subtraction cannot wrap.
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
  // Nothing is allocated from count up front: a count that is too high runs out of input and
  // fails. A key that occurs twice keeps its last value.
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
  // Bytes left over mean the count or a length is not what was written.
  return pos == in.size();
}

// Some entries of a map, in its order, serialised as a map of their own: the plaintext of a
// section row.
void SerialisePicked(const std::vector<const SaveValues::value_type*>& entries, std::string& out) {
  out.clear();
  size_t bytes = 5;
  for (const auto* e : entries) {
    const std::string* text = std::get_if<std::string>(&e->second);
    bytes += 9 + e->first.size() + (text ? 4 + text->size() : 1);
  }
  out.reserve(bytes);
  out.push_back(static_cast<char>(kMapFormat));
  PutU32(out, static_cast<uint32_t>(entries.size()));
  for (const auto* e : entries) {
    const std::string* text = std::get_if<std::string>(&e->second);
    out.push_back(text ? 1 : 2);
    PutU32(out, static_cast<uint32_t>(e->first.size()));
    out += e->first;
    if (text) {
      PutU32(out, static_cast<uint32_t>(text->size()));
      out += *text;
    } else {
      out.push_back(std::get<bool>(e->second) ? 1 : 0);
    }
  }
}

// A row id as 7 bits a byte, low bits first, the top bit set on every byte but the last.
void PutId(std::string& out, int64_t v) {
  auto u = static_cast<uint64_t>(v);
  while (u >= 0x80) {
    out.push_back(static_cast<char>((u & 0x7f) | 0x80));
    u >>= 7;
  }
  out.push_back(static_cast<char>(u));
}

// The section row ids at the start of a list row's `sealed` column; `end` is where its sealed
// header starts. False when the bytes do not hold a list.
bool ReadListIds(std::string_view body, std::vector<int64_t>& ids, size_t& end) {
  if (body.size() < 4) return false;
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i)
    n |= static_cast<uint32_t>(static_cast<unsigned char>(body[i])) << (8 * i);
  if (body.size() - 4 < n) return false;
  ids.clear();
  ids.reserve(n);
  size_t pos = 4;
  for (uint32_t k = 0; k < n; ++k) {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      if (pos >= body.size() || shift > 56) return false;
      const auto byte = static_cast<unsigned char>(body[pos++]);
      v |= static_cast<uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) break;
    }
    if (v == 0 || v > static_cast<uint64_t>(INT64_MAX)) return false;
    ids.push_back(static_cast<int64_t>(v));
  }
  end = pos;
  return true;
}

// --- SQLite ------------------------------------------------------------------------------------

class Statement {
 public:
  // A failed prepare is kept in rc_ and comes out of Step, so callers chain the binds and check
  // once at the end.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  // Uses a statement prepared once and kept by the store; it is reset for the next use here.
  Statement(sqlite3* db, sqlite3_stmt* kept) : db_(db), stmt_(kept), owned_(false) {
    if (!kept) rc_ = SQLITE_ERROR;
  }
  // A kept statement must be reset before it can take new bindings, and the reset also ends its
  // read so it does not hold a lock. Clearing the bindings frees SQLite's copies of the blobs.
  ~Statement() {
    if (owned_) {
      sqlite3_finalize(stmt_);
    } else if (stmt_) {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return rc_ == SQLITE_OK && stmt_; }
  Statement& Text(int i, const std::string& s) {
    if (ok())
      rc_ = sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Blob(int i, const std::string& s) {
    if (ok())
      rc_ = sqlite3_bind_blob(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // Binds the bytes without copying them: `s` must outlive the statement's next step.
  Statement& BlobInPlace(int i, const std::string& s) {
    if (ok())
      rc_ = sqlite3_bind_blob(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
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
  // The column's bytes without copying them; valid until the next step or reset.
  std::string_view ColumnView(int i) const {
    const void* p = sqlite3_column_blob(stmt_, i);
    int n = sqlite3_column_bytes(stmt_, i);
    return p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n))
             : std::string_view();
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
  int code() const { return rc_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool owned_ = true;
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
  // With statements prepared once for BEGIN IMMEDIATE, COMMIT and ROLLBACK (any may be null).
  Transaction(sqlite3* db, sqlite3_stmt* begin, sqlite3_stmt* commit, sqlite3_stmt* rollback)
      : db_(db), begin_(begin), commit_(commit), rollback_(rollback) {}
  // SQLite rolls back by itself after some errors, such as a full disk. Autocommit is on again
  // then, and a second ROLLBACK would only fail.
  ~Transaction() {
    if (open_ && !sqlite3_get_autocommit(db_)) Run(rollback_, "ROLLBACK", nullptr);
  }
  // IMMEDIATE takes the write lock at the start, so what is read inside the transaction cannot be
  // changed by another process before it is written back. The single = is meant: it stores the
  // outcome and returns it.
  bool Begin(std::string* error) { return open_ = Run(begin_, "BEGIN IMMEDIATE", error); }
  bool Commit(std::string* error) {
    // On failure open_ stays true, so the destructor rolls back. The code is saved at once because
    // the next SQLite call on the connection can overwrite it.
    if (!Run(commit_, "COMMIT", error)) {
      code_ = sqlite3_extended_errcode(db_);
      return false;
    }
    open_ = false;
    return true;
  }
  int code() const { return code_; }

 private:
  bool Run(sqlite3_stmt* kept, const char* sql, std::string* error) {
    if (!kept) return Exec(db_, sql, error);
    int rc = sqlite3_step(kept);
    sqlite3_reset(kept);
    if (rc != SQLITE_DONE) {
      if (error) *error = sqlite3_errmsg(db_);
      return false;
    }
    return true;
  }
  sqlite3* db_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  bool open_ = false;
  int code_ = SQLITE_OK;
};

// What a failed SQLite call means for the player: the cause in words, not SQLite's message.
std::string Cause(int code, int err = 0) {
  // The low byte is the primary code; extended codes add detail above it. SQLITE_IOERR_FSYNC is
  // 1034, and 1034 & 0xff is 10, SQLITE_IOERR. err, the system's errno, separates causes SQLite
  // reports under one code, and an empty result means there is no better wording.
  switch (code & 0xff) {
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "the save folder or file is read-only";
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return "the save file is damaged";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program holds the save file";
    case SQLITE_CANTOPEN:
      if (err == EACCES || err == EPERM || err == EROFS)
        return "the save folder or file is read-only";
      if (err == ENOSPC) return "the disk is full";
      return "the save file cannot be opened";
    case SQLITE_IOERR:
      if (err == ENOSPC) return "the disk is full";
      return "the disk reported an error";
    default:
      return "";
  }
}

}  // namespace

StoreProblem ProblemOfSqlite(int code, int err) {
  switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return StoreProblem::kOther;
    case SQLITE_FULL:
      return StoreProblem::kDiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return StoreProblem::kReadOnly;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return StoreProblem::kDamaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreProblem::kBusy;
    case SQLITE_CANTOPEN:
      if (err == EACCES || err == EPERM || err == EROFS) return StoreProblem::kReadOnly;
      if (err == ENOSPC) return StoreProblem::kDiskFull;
      return StoreProblem::kOther;
    case SQLITE_IOERR:
      if (err == ENOSPC) return StoreProblem::kDiskFull;
      return StoreProblem::kDiskError;
    default:
      return StoreProblem::kOther;
  }
}

namespace {

// "the disk is full (SQLite's words)", or SQLite's words alone when there is no better name.
std::string Described(sqlite3* db, int code) {
  // The message belongs to the latest call on the connection, so this must run before anything
  // else uses db. Without a connection only the code's generic text is available.
  std::string words = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  std::string cause = Cause(code, db ? sqlite3_system_errno(db) : 0);
  return cause.empty() ? words : cause + " (" + words + ")";
}

bool Writable(const std::filesystem::path& path) {
  return ::access(path.c_str(), W_OK) == 0;
}

std::string Quote(const std::string& root) {
  return "\"" + root + "\"";
}

}  // namespace

// --- opening -----------------------------------------------------------------------------------

struct SqliteSaveStore::Statements {
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* exists = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  // Kept versions (absent from a read-only store made before them).
  sqlite3_stmt* versionKeep = nullptr;
  sqlite3_stmt* versionDrop = nullptr;
  sqlite3_stmt* versionSelect = nullptr;
  sqlite3_stmt* versionList = nullptr;
  sqlite3_stmt* versionNewest = nullptr;
  sqlite3_stmt* versionAdd = nullptr;
  sqlite3_stmt* versionStamp = nullptr;
  sqlite3_stmt* inVersions = nullptr;
  sqlite3_stmt* schemaUp = nullptr;
  // Roots stored in sections (absent from a read-only store made before them).
  sqlite3_stmt* sectionSelect = nullptr;
  sqlite3_stmt* sectionAdd = nullptr;
  sqlite3_stmt* sectionDrop = nullptr;
  sqlite3_stmt* versionLists = nullptr;
  sqlite3_stmt* versionListOf = nullptr;
  sqlite3_stmt* versionBeyond = nullptr;
  sqlite3_stmt* sectionSize = nullptr;
  sqlite3_stmt* sectionReuse = nullptr;
  sqlite3_stmt* versionAll = nullptr;
  ~Statements() {
    for (sqlite3_stmt* s : {select,        upsert,        remove,      exists,       begin,
                            commit,        rollback,      versionKeep, versionDrop,  versionSelect,
                            versionList,   versionNewest, versionAdd,  versionStamp, inVersions,
                            schemaUp,      sectionSelect, sectionAdd,  sectionDrop,  versionLists,
                            versionListOf, versionBeyond, sectionSize, sectionReuse, versionAll}) {
      sqlite3_finalize(s);
    }
  }
  void PrepareAll(sqlite3* db) {
    auto prep = [db](const char* sql, sqlite3_stmt*& out) {
      if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) != SQLITE_OK) {
        sqlite3_finalize(out);
        out = nullptr;
      }
    };
    prep("SELECT format, salt, nonce, tag, sealed FROM roots WHERE name = ?1", select);
    prep(
        "INSERT OR REPLACE INTO roots(name, format, salt, nonce, tag, sealed) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
        upsert);
    prep("DELETE FROM roots WHERE name = ?1", remove);
    prep("SELECT 1 FROM roots WHERE name = ?1", exists);
    prep("BEGIN IMMEDIATE", begin);
    prep("COMMIT", commit);
    prep("ROLLBACK", rollback);
    // The row is copied as it is sealed: the version opens with the root's own name and key.
    prep(
        "INSERT INTO root_versions(root, kept_at, format, salt, nonce, tag, sealed) "
        "SELECT name, ?2, format, salt, nonce, tag, sealed FROM roots WHERE name = ?1",
        versionKeep);
    prep("DELETE FROM root_versions WHERE root = ?1 AND id = ?2", versionDrop);
    prep("SELECT format, salt, nonce, tag, sealed FROM root_versions WHERE root = ?1 AND id = ?2",
         versionSelect);
    prep("SELECT id, kept_at FROM root_versions WHERE root = ?1 ORDER BY id DESC", versionList);
    // A root kept in root_versions (kInVersionsFormat): its newest row there.
    prep(
        "SELECT format, salt, nonce, tag, sealed, id FROM root_versions WHERE root = ?1 "
        "ORDER BY id DESC LIMIT 1",
        versionNewest);
    prep(
        "INSERT INTO root_versions(root, kept_at, format, salt, nonce, tag, sealed) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        versionAdd);
    prep("UPDATE root_versions SET kept_at = ?2 WHERE id = ?1", versionStamp);
    prep(
        "INSERT OR REPLACE INTO roots(name, format, salt, nonce, tag, sealed) "
        "VALUES(?1, ?2, x'', x'', x'', x'')",
        inVersions);
    prep("UPDATE store_meta SET value = ?1 WHERE name = 'schema'", schemaUp);
    prep("SELECT root, salt, nonce, tag, sealed FROM root_sections WHERE id = ?1", sectionSelect);
    prep("INSERT INTO root_sections(root, salt, nonce, tag, sealed) VALUES(?1, ?2, ?3, ?4, ?5)",
         sectionAdd);
    prep("DELETE FROM root_sections WHERE id = ?1 AND root = ?2", sectionDrop);
    prep("SELECT length(sealed) FROM root_sections WHERE id = ?1 AND root = ?2", sectionSize);
    prep(
        "UPDATE root_sections SET salt = ?3, nonce = ?4, tag = ?5, sealed = ?6 "
        "WHERE id = ?1 AND root = ?2",
        sectionReuse);
    // The lists of a root's kept saves (only their ids are read: they are at the front).
    prep("SELECT sealed FROM root_versions WHERE root = ?1 AND format = 3", versionLists);
    prep(
        "SELECT CASE WHEN format = 3 THEN sealed END FROM root_versions "
        "WHERE root = ?1 AND id = ?2",
        versionListOf);
    // The versions beyond the newest ?2, with the list of those that have one.
    prep(
        "SELECT id, CASE WHEN format = 3 THEN sealed END FROM root_versions WHERE root = ?1 "
        "ORDER BY id DESC LIMIT -1 OFFSET ?2",
        versionBeyond);
    // Every version of a root, newest first, with the list of those that have one.
    prep(
        "SELECT id, CASE WHEN format = 3 THEN sealed END FROM root_versions WHERE root = ?1 "
        "ORDER BY id DESC",
        versionAll);
  }
};

SqliteSaveStore::SqliteSaveStore() : stmts_(std::make_unique<Statements>()) {}

std::unique_ptr<SqliteSaveStore> SqliteSaveStore::Open(const SqliteSaveStoreOptions& options,
                                                       std::string* error, StoreProblem* problem) {
  std::unique_ptr<SqliteSaveStore> store(new SqliteSaveStore());
  std::string why;
  if (!store->Prepare(options, &why)) {
    if (error) *error = why;
    if (problem) {
      *problem = store->prepareKind_ != StoreProblem::kNone ? store->prepareKind_
                 : store->db_ ? ProblemOfSqlite(sqlite3_extended_errcode(store->db_),
                                                sqlite3_system_errno(store->db_))
                              : StoreProblem::kOther;
    }
    log::Error("save store not opened: {}", why);
    return nullptr;
  }
  return store;
}

bool SqliteSaveStore::Prepare(const SqliteSaveStoreOptions& options, std::string* error) {
  file_ = options.file;
  password_ = options.password;
  const std::string where = "the save file " + file_.string();
  if (options.kdfIterations < 1 || options.kdfIterations > kMaxSaveKdfIterations) {
    *error = "the key stretch needs from 1 to " + std::to_string(kMaxSaveKdfIterations) + " rounds";
    return false;
  }
  std::error_code ec;
  const std::filesystem::path folder =
      file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    *error = "the folder " + folder.string() + " cannot be made (" + ec.message() + ").";
    return false;
  }
  const bool exists = std::filesystem::exists(file_, ec);
  // A folder or file that cannot be written: open what is there read-only, so the saves are
  // still listed and playable, and say that nothing can be kept.
  std::string readOnlyWhy;
  if (options.readOnly) {
    readOnlyWhy = "the save file " + file_.string() + " was opened for reading only";
  } else if (!Writable(folder)) {
    readOnlyWhy = "the save folder " + folder.string() + " is read-only";
  } else if (exists && !Writable(file_)) {
    readOnlyWhy = "the save file " + file_.string() + " is read-only";
  }
  if (!readOnlyWhy.empty() && !exists) {
    *error = readOnlyWhy + ", so no save file can be made there.";
    prepareKind_ = StoreProblem::kReadOnly;
    return false;
  }

  int flags =
      readOnlyWhy.empty() ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    *error = where + " cannot be opened: " + Described(db_, rc) + ".";
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);

  std::string why;
  if (readOnlyWhy.empty()) {
    Statement mode(db_, "PRAGMA journal_mode=WAL");
    if (mode.Step() != SQLITE_ROW) {
      *error = where + " cannot be used: " + Described(db_, mode.code()) + ".";
      return false;
    }
    if (mode.ColumnText(0) != "wal")
      log::Warn("save store: journal mode is {}", mode.ColumnText(0));
    if (!Exec(db_, "PRAGMA synchronous=FULL", &why)) {
      *error = where + " cannot be set up: " + Described(db_, sqlite3_extended_errcode(db_)) + ".";
      return false;
    }
  } else {
    // In a read-only folder SQLite cannot make the journal's index file; reading the file as it
    // stands still works when the last run closed it cleanly (nothing left in a journal).
    Statement probe(db_, "SELECT count(*) FROM sqlite_master");
    if (probe.Step() != SQLITE_ROW) {
      sqlite3_close_v2(db_);
      db_ = nullptr;
      std::string uri = "file:" + file_.string() + "?immutable=1";
      rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      Statement again(db_, "SELECT count(*) FROM sqlite_master");
      if (rc != SQLITE_OK || again.Step() != SQLITE_ROW) {
        prepareKind_ = StoreProblem::kReadOnly;
        *error = where + " cannot be read: " + readOnlyWhy + " and " +
                 Described(db_, rc != SQLITE_OK ? rc : again.code()) + ".";
        return false;
      }
    }
  }
  {
    Statement check(db_, "PRAGMA quick_check");
    std::string findings;
    int step;
    while ((step = check.Step()) == SQLITE_ROW) {
      std::string line = check.ColumnText(0);
      if (line != "ok") findings += (findings.empty() ? "" : "; ") + line;
    }
    if (step != SQLITE_DONE) {
      if ((check.code() & 0xff) == SQLITE_NOTADB) {
        *error = where + " is damaged: " + Described(db_, check.code()) + "; it was left as it is.";
        return false;
      }
      findings = Described(db_, check.code());
    }
    if (!findings.empty()) {
      integrityKind_ = StoreProblem::kDamaged;
      integrityProblem_ = "The save file " + file_.string() + " is damaged (" +
                          findings.substr(0, 300) +
                          "). Saves can still be read where possible but nothing will be "
                          "written to it; keep a copy of the file.";
      log::Error("{}", integrityProblem_);
    }
  }
  if (!readOnlyWhy.empty() && integrityProblem_.empty()) {
    integrityKind_ = StoreProblem::kReadOnly;
    integrityProblem_ = "Saves are not kept: " + readOnlyWhy +
                        ". The saves in it can be played, but nothing will be saved until it can "
                        "be written.";
    log::Error("{}", integrityProblem_);
  }

  if (!readOnly()) {
    Transaction tx(db_);
    std::string iterText = std::to_string(options.kdfIterations);
    std::string salt = KernelRandomBytes(kSaltSize);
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
                   " sealed BLOB NOT NULL) WITHOUT ROWID;"
                   // Earlier versions of roots, sealed as their root was; added later, so an
                   // older file gets the table the first time it is opened for writing.
                   "CREATE TABLE IF NOT EXISTS root_versions("
                   " id INTEGER PRIMARY KEY, root TEXT NOT NULL, kept_at INTEGER NOT NULL,"
                   " format INTEGER NOT NULL, salt BLOB NOT NULL, nonce BLOB NOT NULL,"
                   " tag BLOB NOT NULL, sealed BLOB NOT NULL);"
                   "CREATE INDEX IF NOT EXISTS root_versions_by_root ON root_versions(root, id);"
                   // One sealed key of a root stored in sections, shared by every kept save
                   // whose list names it; added with the layout 3.
                   "CREATE TABLE IF NOT EXISTS root_sections("
                   " id INTEGER PRIMARY KEY, root TEXT NOT NULL, salt BLOB NOT NULL,"
                   " nonce BLOB NOT NULL, tag BLOB NOT NULL, sealed BLOB NOT NULL);",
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
      int code = sqlite3_extended_errcode(db_);
      std::string cause = Cause(code, sqlite3_system_errno(db_));
      *error =
          where + " cannot be set up: " + (cause.empty() ? why : cause + " (" + why + ")") + ".";
      return false;
    }
  }

  // The key settings of this database.
  {
    Statement get(db_, "SELECT name, value FROM store_meta WHERE name IN (?1, ?2, ?3, ?4)");
    get.Text(1, "kdf_salt").Text(2, "kdf_iterations").Text(3, "verifier").Text(4, "schema");
    int step;
    std::string iterText, schema;
    while ((step = get.Step()) == SQLITE_ROW) {
      std::string name = get.ColumnText(0);
      if (name == "kdf_salt") kdfSalt_ = get.ColumnBytes(1);
      if (name == "kdf_iterations") iterText = get.ColumnBytes(1);
      if (name == "verifier") verifier_ = get.ColumnBytes(1);
      if (name == "schema") schema = get.ColumnBytes(1);
    }
    if (step != SQLITE_DONE) {
      *error = where + " cannot be read: " + Described(db_, get.code()) + "; it was left as it is.";
      return false;
    }
    if (schema.empty() || schema == std::to_string(kFirstSchemaVersion)) {
      schema_ = kFirstSchemaVersion;
    } else if (schema == std::to_string(kVersionsSchemaVersion)) {
      schema_ = kVersionsSchemaVersion;
    } else if (schema == std::to_string(kSchemaVersion)) {
      schema_ = kSchemaVersion;
    } else {
      prepareKind_ = StoreProblem::kOtherVersion;
      *error = where + " was written by another version of the game (layout " +
               schema.substr(0, 20) + "); it was left as it is.";
      return false;
    }
    // Read strictly: a count out of bounds means damaged bytes (and a huge one would freeze the
    // start in the stretch).
    long long rounds = 0;
    auto [end, ec2] = std::from_chars(iterText.data(), iterText.data() + iterText.size(), rounds);
    bool roundsOk = ec2 == std::errc() && end == iterText.data() + iterText.size() && rounds >= 1 &&
                    rounds <= kMaxSaveKdfIterations;
    if (kdfSalt_.size() != kSaltSize || !roundsOk) {
      prepareKind_ = StoreProblem::kDamaged;
      *error =
          where + " is damaged: its key settings are unusable" +
          (roundsOk ? std::string() : " (a key stretch of " + iterText.substr(0, 24) + " rounds)") +
          "; it was left as it is.";
      return false;
    }
    iterations_ = static_cast<int>(rounds);
    if (iterations_ != options.kdfIterations) {
      log::Info("save store: this database stretches its key with {} rounds (setting: {})",
                iterations_, options.kdfIterations);
    }
  }
  stmts_->PrepareAll(db_);
  return true;
}

SqliteSaveStore::~SqliteSaveStore() {
  // The order matters: the worker is waited for, then the password is wiped, and the statements
  // are finalised before their connection is closed.
  if (stretch_.valid()) stretch_.wait();
  if (!password_.empty()) OPENSSL_cleanse(password_.data(), password_.size());
  stmts_.reset();
  if (db_) sqlite3_close_v2(db_);
}

// --- the key -----------------------------------------------------------------------------------

void SqliteSaveStore::BeginKeyStretch() {
  if (stretchStarted_) return;
  stretchStarted_ = true;
  std::string password = password_, salt = kdfSalt_;
  int rounds = iterations_;
  // The worker gets copies and touches no member, so the store can be used meanwhile.
  // launch::async rules out a deferred run, which would do the work in the first get(). share()
  // lets Master call get() more than once.
  stretch_ = std::async(std::launch::async, [password, salt, rounds]() mutable {
               auto key = StretchPassword(password, salt, rounds);
               OPENSSL_cleanse(password.data(), password.size());
               return key;
             }).share();
}

// Blocks until the stretch is done, then compares the key with the stored check value once; later
// calls answer from passwordProblem_. Each null result comes with a non-empty passwordProblem_, on
// which WriteRefusal relies. The pointer stays valid as long as the store, because stretch_ holds
// the shared key.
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
    // With roots present, this password is unproven; storing its check value could make later
    // starts refuse the password the roots were sealed with.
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

bool SqliteSaveStore::WaitForKey() {
  return Master() != nullptr;
}

std::string SqliteSaveStore::OpenProblem() {
  Master();
  if (!passwordProblem_.empty()) return passwordProblem_;
  return integrityProblem_;
}

StoreProblem SqliteSaveStore::OpenProblemKind() {
  Master();
  if (!passwordProblem_.empty()) return StoreProblem::kWrongPassword;
  return integrityProblem_.empty() ? StoreProblem::kNone : integrityKind_;
}

std::string SqliteSaveStore::WriteRefusal() {
  // Checked first because it is known without waiting for the key stretch.
  if (!integrityProblem_.empty()) return integrityProblem_;
  if (!Master()) return passwordProblem_;
  return {};
}

// --- operations --------------------------------------------------------------------------------

void SqliteSaveStore::Touch(const std::string& root) {
  // One counter for every store of the process, so no two stores hand out the same stamp.
  static std::atomic<uint64_t> next{0};
  stamps_.insert_or_assign(root, ++next);
}

uint64_t SqliteSaveStore::WriteStamp(const std::string& root) {
  auto it = stamps_.find(root);
  return it == stamps_.end() ? 0 : it->second;
}

bool SqliteSaveStore::Exists(const std::string& root) {
  Statement find(db_, stmts_->exists);
  int step = find.Text(1, root).Step();
  if (step == SQLITE_ROW) return true;
  if (step == SQLITE_DONE) return false;
  // Unknown: say it is there, so nobody starts it afresh; reading it reports the problem.
  log::Error("save store: cannot look up {}: {}", Quote(root), find.Error());
  return true;
}

std::vector<std::string> SqliteSaveStore::RootNames() {
  std::vector<std::string> names;
  Statement list(db_, "SELECT name FROM roots ORDER BY name");
  while (list.Step() == SQLITE_ROW) names.push_back(list.ColumnText(0));
  return names;
}

SaveResult SqliteSaveStore::Delete(const std::string& root) {
  if (std::string refusal = WriteRefusal(); !refusal.empty())
    return SaveResult::Fail(refusal, OpenProblemKind());
  // Whatever happens, the next read goes to the file.
  cache_.erase(root);
  Touch(root);
  auto fail = [&](const std::string& cause) {
    std::string why = "The save " + Quote(root) + " could not be deleted: " + cause + ".";
    log::Error("{}", why);
    return SaveResult::Fail(
        why, ProblemOfSqlite(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_)));
  };
  std::string why;
  Transaction tx(db_, stmts_->begin, stmts_->commit, stmts_->rollback);
  if (!tx.Begin(&why)) return fail(Described(db_, sqlite3_extended_errcode(db_)));
  // A root kept among the versions takes its own row there with it (and the section rows no
  // earlier save shares); its earlier saves stay.
  std::vector<int64_t> freed;
  if (const RowPlace place = PlaceOf(root); place.inVersions && place.id != 0) {
    if (std::string problem = DropVersionRow(root, place.id, freed); !problem.empty())
      return fail(problem);
  }
  Statement del(db_, stmts_->remove);
  if (del.Text(1, root).Step() != SQLITE_DONE) return fail(Described(db_, del.code()));
  if (std::string problem = FreeSections(root, freed); !problem.empty()) return fail(problem);
  if (!tx.Commit(&why)) return fail(Described(db_, tx.code()));
  return SaveResult::Ok();
}

SqliteSaveStore::RowPlace SqliteSaveStore::PlaceOf(const std::string& root) {
  RowPlace place;
  Statement get(db_, stmts_->select);
  if (get.Text(1, root).Step() != SQLITE_ROW) return place;
  place.exists = true;
  if (get.ColumnInt(0) != kInVersionsFormat) return place;
  place.inVersions = true;
  Statement newest(db_, stmts_->versionNewest);
  if (newest.Text(1, root).Step() == SQLITE_ROW) place.id = newest.ColumnInt(5);
  return place;
}

// Reads and opens one root row.
RootLoad SqliteSaveStore::ReadRoot(const MasterKey* master, const std::string& root,
                                   bool takeCached, RowPlace* placeOut, SectionRefs* refs,
                                   Cached* rowOut) {
  RootLoad load;
  RowPlace unused;
  RowPlace& place = placeOut ? *placeOut : unused;
  place = RowPlace{};
  if (refs) refs->clear();
  Statement get(db_, stmts_->select);
  int step = get.Text(1, root).Step();
  if (step == SQLITE_DONE) return load;
  load.state = RootState::kDamaged;
  if (step != SQLITE_ROW) {
    load.problem = "the save file could not be read: " + Described(db_, get.code());
    load.problemKind = ProblemOfSqlite(get.code(), sqlite3_system_errno(db_));
    return load;
  }
  place.exists = true;
  // A root kept among the versions: its sealed row is the newest there.
  std::optional<Statement> newest;
  Statement* row = &get;
  if (get.ColumnInt(0) == kInVersionsFormat) {
    place.inVersions = true;
    newest.emplace(db_, stmts_->versionNewest);
    step = newest->Text(1, root).Step();
    if (step != SQLITE_ROW) {
      load.problem = step == SQLITE_DONE
                         ? "its contents are missing from the save file"
                         : "the save file could not be read: " + Described(db_, newest->code());
      load.problemKind = step == SQLITE_DONE
                             ? StoreProblem::kDamaged
                             : ProblemOfSqlite(newest->code(), sqlite3_system_errno(db_));
      return load;
    }
    place.id = newest->ColumnInt(5);
    row = &*newest;
  }
  if (!master) {
    load.problem = passwordProblem_.empty() ? "the save key is not available" : passwordProblem_;
    load.problemKind = StoreProblem::kWrongPassword;
    return load;
  }
  const int64_t format = row->ColumnInt(0);
  if (auto it = cache_.find(root);
      it != cache_.end() && format == it->second.format && row->ColumnView(1) == it->second.salt &&
      row->ColumnView(2) == it->second.nonce && row->ColumnView(3) == it->second.tag &&
      row->ColumnView(4) == it->second.ciphertext) {
    // Byte for byte the row this store last wrote or opened: no need to open it again (the
    // section rows a list names are never changed, only added and dropped).
    load.state = RootState::kReadable;
    place.fromCache = true;
    if (takeCached) {
      load.values = std::move(it->second.values);
      if (refs) *refs = std::move(it->second.sections);
      if (rowOut) {
        *rowOut = Cached{{},
                         format,
                         std::move(it->second.salt),
                         std::move(it->second.nonce),
                         std::move(it->second.tag),
                         std::move(it->second.ciphertext),
                         {}};
      }
      cache_.erase(it);
    } else {
      load.values = it->second.values;
      if (refs) *refs = it->second.sections;
    }
    return load;
  }
  // Not the row this store knows: whoever kept the root's keys in mind must look again.
  Touch(root);
  const std::string_view salt = row->ColumnView(1), nonce = row->ColumnView(2),
                         tag = row->ColumnView(3), sealed = row->ColumnView(4);
  SectionRefs opened;
  OpenRow(master, root, format, salt, nonce, tag, sealed, load, &opened);
  if (load.state != RootState::kReadable) return load;
  if (!takeCached) {
    cache_[root] =
        Cached{load.values,         format, std::string(salt), std::string(nonce), std::string(tag),
               std::string(sealed), opened};
  } else if (rowOut) {
    *rowOut = Cached{
        {}, format, std::string(salt), std::string(nonce), std::string(tag), std::string(sealed),
        {}};
  }
  if (refs) *refs = std::move(opened);
  return load;
}

void SqliteSaveStore::OpenRow(const MasterKey* master, const std::string& root, int64_t format,
                              std::string_view salt, std::string_view nonce, std::string_view tag,
                              std::string_view sealed, RootLoad& load, SectionRefs* refs) {
  load.state = RootState::kDamaged;
  load.values.clear();
  auto unknown = [&] {
    load.problem = "it was written in a form this version does not know";
    load.problemKind = StoreProblem::kOtherVersion;
  };
  auto unauthentic = [&] {
    load.values.clear();
    load.problem =
        "it does not authenticate: it was sealed with another password or its bytes are damaged";
    load.problemKind = StoreProblem::kDamaged;
  };
  auto malformed = [&] {
    load.values.clear();
    load.problem = "its contents are malformed";
    load.problemKind = StoreProblem::kDamaged;
  };
  if ((format != kRowFormat && format != kSectionsFormat) || salt.size() != kSaltSize)
    return unknown();
  if (format == kRowFormat) {
    SqliteSaveStore::Key key{};
    KeyWiper wipe{key};
    SecretBytes plain;
    Sealed in{std::string(nonce), std::string(sealed), std::string(tag)};
    if (!Hkdf(master->key, std::string(salt), RootInfo(root), key) ||
        !OpenSealed(key, root, in, plain)) {
      return unauthentic();
    }
    if (!Deserialise(plain.bytes, load.values)) return malformed();
    load.state = RootState::kReadable;
    return;
  }

  // A list: the section rows it names, then the list itself, sealed over their ids and tags,
  // which says which keys of each row are the save's own.
  std::vector<int64_t> ids;
  size_t headerAt = 0;
  if (!ReadListIds(sealed, ids, headerAt)) return unauthentic();
  // The keys of the salts met: the rows a save wrote share its salt (and the list's).
  struct SaltKey {
    std::string salt;
    Key key{};
    ~SaltKey() { OPENSSL_cleanse(key.data(), key.size()); }
  };
  std::vector<std::unique_ptr<SaltKey>> keys;
  const std::string info = SectionsInfo(root);
  auto keyOf = [&](std::string_view s) -> const Key* {
    for (const auto& k : keys)
      if (k->salt == s) return &k->key;
    auto k = std::make_unique<SaltKey>();
    k->salt.assign(s);
    if (!Hkdf(master->key, k->salt, info, k->key)) return nullptr;
    keys.push_back(std::move(k));
    return &keys.back()->key;
  };
  std::string listAad = Aad(kListAad, root);
  listAad.append(sealed.substr(0, headerAt));
  const std::string sectionAad = Aad(kSectionAad, root);
  std::vector<SaveValues> rows(ids.size());
  SectionRefs packs(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    Statement get(db_, stmts_->sectionSelect);
    const int step = get.Int(1, ids[i]).Step();
    if (step != SQLITE_ROW) {
      load.problem = step == SQLITE_DONE
                         ? "a part of it is missing from the save file"
                         : "the save file could not be read: " + Described(db_, get.code());
      load.problemKind = step == SQLITE_DONE
                             ? StoreProblem::kDamaged
                             : ProblemOfSqlite(get.code(), sqlite3_system_errno(db_));
      return;
    }
    if (get.ColumnView(0) != root || get.ColumnView(1).size() != kSaltSize ||
        get.ColumnView(3).size() != kTagSize) {
      return unauthentic();
    }
    Pack& pack = packs[i];
    pack.id = ids[i];
    pack.tag = get.ColumnBytes(3);
    pack.bytes = get.ColumnView(4).size();
    listAad += pack.tag;
    const Key* key = keyOf(get.ColumnView(1));
    Sealed in{get.ColumnBytes(2), get.ColumnBytes(4), pack.tag};
    SecretBytes plain;
    if (!key || !OpenSealed(*key, sectionAad, in, plain)) return unauthentic();
    if (!Deserialise(plain.bytes, rows[i])) return malformed();
  }
  const Key* key = keyOf(salt);
  Sealed header{std::string(nonce), std::string(sealed.substr(headerAt)), std::string(tag)};
  SecretBytes plain;
  if (!key || !OpenSealed(*key, listAad, header, plain)) return unauthentic();
  // kListFormat, u32 row count, then for each row its u32 key count and a bit per key.
  const std::string& h = plain.bytes;
  size_t pos = 0;
  auto u32 = [&](uint32_t& v) {
    if (h.size() - pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<uint32_t>(static_cast<unsigned char>(h[pos + i])) << (8 * i);
    pos += 4;
    return true;
  };
  uint32_t count = 0;
  if (h.empty() || static_cast<unsigned char>(h[0]) != kListFormat) return malformed();
  pos = 1;
  if (!u32(count) || count != ids.size()) return malformed();
  SaveValues values;
  for (size_t i = 0; i < ids.size(); ++i) {
    uint32_t m = 0;
    if (!u32(m) || m != rows[i].size() || h.size() - pos < (m + 7) / 8) return malformed();
    Pack& pack = packs[i];
    pack.keys.reserve(m);
    pack.live.reserve(m);
    size_t k = 0;
    for (auto it = rows[i].begin(); it != rows[i].end(); ++k) {
      const bool own = (static_cast<unsigned char>(h[pos + k / 8]) >> (k % 8)) & 1;
      pack.keys.push_back(it->first);
      pack.live.push_back(own);
      auto node = rows[i].extract(it++);
      if (own && !values.insert(std::move(node)).inserted) return malformed();
    }
    pos += (m + 7) / 8;
  }
  if (pos != h.size()) return malformed();
  load.values = std::move(values);
  load.state = RootState::kReadable;
  if (refs) *refs = std::move(packs);
}

std::vector<RootVersion> SqliteSaveStore::Versions(const std::string& root) {
  std::vector<RootVersion> out;
  // The root's own row among the versions is the root, not an earlier save.
  const RowPlace place = PlaceOf(root);
  Statement list(db_, stmts_->versionList);
  list.Text(1, root);
  while (list.Step() == SQLITE_ROW) {
    if (place.inVersions && list.ColumnInt(0) == place.id) continue;
    out.push_back({list.ColumnInt(0), list.ColumnInt(1)});
  }
  return out;
}

RootLoad SqliteSaveStore::LoadVersion(const std::string& root, int64_t id) {
  RootLoad load;
  if (const RowPlace place = PlaceOf(root); place.inVersions && place.id == id) return load;
  Statement get(db_, stmts_->versionSelect);
  int step = get.Text(1, root).Int(2, id).Step();
  if (step == SQLITE_DONE || !get.ok()) return load;
  load.state = RootState::kDamaged;
  if (step != SQLITE_ROW) {
    load.problem = "the save file could not be read: " + Described(db_, get.code());
    return load;
  }
  const MasterKey* master = Master();
  if (!master) {
    load.problem = passwordProblem_.empty() ? "the save key is not available" : passwordProblem_;
    return load;
  }
  OpenRow(master, root, get.ColumnInt(0), get.ColumnView(1), get.ColumnView(2), get.ColumnView(3),
          get.ColumnView(4), load, nullptr);
  return load;
}

std::string SqliteSaveStore::DropVersionRow(const std::string& root, int64_t id,
                                            std::vector<int64_t>& freed) {
  {
    Statement list(db_, stmts_->versionListOf);
    const int step = list.Text(1, root).Int(2, id).Step();
    if (step == SQLITE_ROW) {
      std::vector<int64_t> ids;
      size_t end = 0;
      if (ReadListIds(list.ColumnView(0), ids, end))
        freed.insert(freed.end(), ids.begin(), ids.end());
    } else if (step != SQLITE_DONE) {
      return Described(db_, list.code());
    }
  }
  Statement drop(db_, stmts_->versionDrop);
  if (drop.Text(1, root).Int(2, id).Step() != SQLITE_DONE) return Described(db_, drop.code());
  return {};
}

std::string SqliteSaveStore::PruneVersions(const std::string& root, int keep,
                                           std::vector<int64_t>& freed,
                                           std::vector<int64_t>* listed) {
  std::vector<int64_t> dropped;
  {
    // With `listed`, every version is read (one statement for both): the newest `keep` give
    // their lists' rows there.
    Statement beyond(db_, listed ? stmts_->versionAll : stmts_->versionBeyond);
    beyond.Text(1, root);
    if (!listed) beyond.Int(2, keep);
    int step;
    int row = 0;
    std::vector<int64_t> ids;
    while ((step = beyond.Step()) == SQLITE_ROW) {
      const bool kept = listed && row++ < keep;
      if (!kept) dropped.push_back(beyond.ColumnInt(0));
      size_t end = 0;
      if (ReadListIds(beyond.ColumnView(1), ids, end))
        (kept ? *listed : freed).insert((kept ? *listed : freed).end(), ids.begin(), ids.end());
    }
    if (step != SQLITE_DONE) return Described(db_, beyond.code());
  }
  for (int64_t id : dropped) {
    Statement drop(db_, stmts_->versionDrop);
    if (drop.Text(1, root).Int(2, id).Step() != SQLITE_DONE) return Described(db_, drop.code());
  }
  return {};
}

std::string SqliteSaveStore::FreeSections(const std::string& root, std::vector<int64_t>& freed,
                                          const std::vector<int64_t>* keep,
                                          std::vector<std::pair<size_t, int64_t>>* spare,
                                          const std::vector<int64_t>* named) {
  if (freed.empty()) return {};
  std::sort(freed.begin(), freed.end());
  freed.erase(std::unique(freed.begin(), freed.end()), freed.end());
  // The rows still named by a kept save of the root stay, and so do those the save being
  // written keeps.
  std::vector<int64_t> listed, ids;
  if (named) {
    listed = *named;
  } else {
    Statement lists(db_, stmts_->versionLists);
    lists.Text(1, root);
    int step;
    while ((step = lists.Step()) == SQLITE_ROW) {
      size_t end = 0;
      if (ReadListIds(lists.ColumnView(0), ids, end))
        listed.insert(listed.end(), ids.begin(), ids.end());
    }
    if (step != SQLITE_DONE) return Described(db_, lists.code());
  }
  if (keep) listed.insert(listed.end(), keep->begin(), keep->end());
  std::sort(listed.begin(), listed.end());
  std::erase_if(freed,
                [&](int64_t id) { return std::binary_search(listed.begin(), listed.end(), id); });
  if (spare && freed.size() == 1) {
    // One row to hand out: its size chooses nothing (taking it again checks that it is the
    // root's own).
    spare->emplace_back(0, freed.front());
    freed.clear();
    return {};
  }
  for (int64_t id : freed) {
    if (spare) {
      // Taken again by a new section row (only the root's own rows: a damaged list cannot
      // hand out another root's).
      Statement size(db_, stmts_->sectionSize);
      const int step = size.Int(1, id).Text(2, root).Step();
      if (step == SQLITE_ROW) {
        spare->emplace_back(static_cast<size_t>(size.ColumnInt(0)), id);
        continue;
      }
      if (step != SQLITE_DONE) return Described(db_, size.code());
      continue;
    }
    // Only the root's own rows: a damaged list cannot take another root's sections with it.
    Statement drop(db_, stmts_->sectionDrop);
    if (drop.Int(1, id).Text(2, root).Step() != SQLITE_DONE) return Described(db_, drop.code());
  }
  freed.clear();
  return {};
}

std::string SqliteSaveStore::KeepVersion(const MasterKey* master, const RootChanges& c,
                                         const RowPlace& place, RootLoad& current,
                                         std::vector<int64_t>& freed) {
  RootLoad base;
  if (c.fromVersion) {
    if (place.inVersions && *c.fromVersion == place.id)
      return "the earlier save " + Quote(c.root) + " is no longer kept";
    Statement get(db_, stmts_->versionSelect);
    int step = get.Text(1, c.root).Int(2, *c.fromVersion).Step();
    if (step != SQLITE_ROW) {
      return step == SQLITE_DONE ? "the earlier save " + Quote(c.root) + " is no longer kept"
                                 : Described(db_, get.code());
    }
    OpenRow(master, c.root, get.ColumnInt(0), get.ColumnView(1), get.ColumnView(2),
            get.ColumnView(3), get.ColumnView(4), base, nullptr);
    if (base.state != RootState::kReadable) {
      return "the earlier save of " + Quote(c.root) + " cannot be read (" + base.problem + ")";
    }
  } else if (current.state == RootState::kDamaged && c.mode != WriteMode::kReplaceDamaged) {
    return "the stored save " + Quote(c.root) + " cannot be read (" + current.problem +
           "), and it is kept as it is rather than overwritten";
  }
  // A root with no keys (a slot just made) is not worth a place among the versions; an
  // unreadable one is kept, as it may open with another password.
  const bool worthKeeping = current.state == RootState::kDamaged ||
                            (current.state == RootState::kReadable && !current.values.empty());
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  if (place.inVersions && place.id != 0) {
    // The root's row is among the versions already: it stays there as the newest earlier save,
    // or goes when it is not to be kept.
    if (c.keepVersions > 0 && worthKeeping) {
      Statement stamp(db_, stmts_->versionStamp);
      if (stamp.Int(1, place.id).Int(2, now).Step() != SQLITE_DONE)
        return Described(db_, stamp.code());
    } else if (std::string problem = DropVersionRow(c.root, place.id, freed); !problem.empty()) {
      return problem;
    }
  } else if (c.keepVersions > 0 && worthKeeping && !place.inVersions) {
    Statement keep(db_, stmts_->versionKeep);
    if (keep.Text(1, c.root).Int(2, now).Step() != SQLITE_DONE) return Described(db_, keep.code());
  }
  if (c.fromVersion) {
    if (std::string problem = DropVersionRow(c.root, *c.fromVersion, freed); !problem.empty())
      return problem;
    current = std::move(base);
  } else if (current.state == RootState::kDamaged) {
    log::Warn("save store: replacing the unreadable save {} as asked", Quote(c.root));
    current.values.clear();
  }
  return {};
}

SaveResult SqliteSaveStore::DeleteKeepingVersion(const std::string& root, int keepVersions) {
  if (keepVersions <= 0) return Delete(root);
  if (std::string refusal = WriteRefusal(); !refusal.empty())
    return SaveResult::Fail(refusal, OpenProblemKind());
  const MasterKey* master = Master();
  Touch(root);
  auto fail = [&](const std::string& why) {
    cache_.erase(root);
    std::string message = "The save " + Quote(root) + " could not be deleted: " + why + ".";
    log::Error("{}", message);
    return SaveResult::Fail(
        message, ProblemOfSqlite(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_)));
  };
  std::string why;
  Transaction tx(db_, stmts_->begin, stmts_->commit, stmts_->rollback);
  if (!tx.Begin(&why)) return fail(Described(db_, sqlite3_extended_errcode(db_)));
  RowPlace place;
  RootLoad current = ReadRoot(master, root, false, &place);
  RootChanges keep{root, {}, WriteMode::kReplaceDamaged, keepVersions, std::nullopt};
  std::vector<int64_t> freed;
  if (std::string problem = KeepVersion(master, keep, place, current, freed); !problem.empty())
    return fail(problem);
  Statement del(db_, stmts_->remove);
  if (del.Text(1, root).Step() != SQLITE_DONE) return fail(Described(db_, del.code()));
  if (std::string problem = PruneVersions(root, keepVersions, freed); !problem.empty())
    return fail(problem);
  if (std::string problem = FreeSections(root, freed); !problem.empty()) return fail(problem);
  if (!tx.Commit(&why)) return fail(Described(db_, tx.code()));
  cache_.erase(root);
  return SaveResult::Ok();
}

RootLoad SqliteSaveStore::Load(const std::string& root) {
  const MasterKey* master = Master();
  RootLoad load = ReadRoot(master, root);
  if (load.state == RootState::kDamaged) {
    log::Error("save store: the save {} cannot be read: {}", Quote(root), load.problem);
  }
  return load;
}

bool SqliteSaveStore::NeedsSalt(const std::string& info) const {
  auto it = keys_.find(info);
  return it == keys_.end() || it->second->commits >= kKeyCommits;
}

const SqliteSaveStore::RootKey* SqliteSaveStore::CommitKey(const MasterKey* master,
                                                           const std::string& info,
                                                           const std::string& freshSalt) {
  auto it = keys_.find(info);
  if (it == keys_.end() || it->second->commits >= kKeyCommits) {
    auto fresh = std::make_unique<RootKey>();
    fresh->salt = freshSalt.size() == kSaltSize ? freshSalt : KernelRandomBytes(kSaltSize);
    if (fresh->salt.size() != kSaltSize || !Hkdf(master->key, fresh->salt, info, fresh->key))
      return nullptr;
    fresh->sealer = KeyedContext(fresh->key);
    it = keys_.insert_or_assign(info, std::move(fresh)).first;
  }
  ++it->second->commits;
  return it->second.get();
}

SaveResult SqliteSaveStore::ApplyAll(const std::vector<RootChanges>& batch) {
  std::string names;
  for (const RootChanges& c : batch) names += (names.empty() ? "" : " and ") + Quote(c.root);
  if (names.empty()) return SaveResult::Ok();
  // Changes that leave keys out are for the root as the caller last committed it, and nothing
  // else: not after another commit, a delete or a read of a row this store did not know.
  auto stale = [](const RootChanges& c) {
    SaveResult result = SaveResult::Fail("the changes of " + Quote(c.root) + " need all its keys");
    result.stale = true;
    return result;
  };
  for (const RootChanges& c : batch)
    if (c.since && (*c.since == 0 || *c.since != WriteStamp(c.root))) return stale(c);
  for (const RootChanges& c : batch) Touch(c.root);
  auto fail = [&](std::string why, StoreProblem kind = StoreProblem::kNone) {
    if (kind == StoreProblem::kNone)
      kind = ProblemOfSqlite(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
    while (!why.empty() && why.back() == '.') why.pop_back();
    std::string message =
        "The save " + names + (batch.size() > 1 ? " were" : " was") + " not written: " + why + ".";
    log::Error("{}", message);
    return SaveResult::Fail(message, kind);
  };
  if (std::string refusal = WriteRefusal(); !refusal.empty())
    return fail(refusal, OpenProblemKind());
  const MasterKey* master = Master();

  std::string why;
  Transaction tx(db_, stmts_->begin, stmts_->commit, stmts_->rollback);
  if (!tx.Begin(&why)) return fail(Described(db_, sqlite3_extended_errcode(db_)));
  // What each root will store, worked out first, so that the salts and nonces of the whole batch
  // come from one draw of the generator (each draw takes its locks).
  struct Pending {
    const RootChanges* c = nullptr;
    RowPlace place;
    SaveValues values;
    // A root kept among its versions is stored in sections: the rows the root is made of, with
    // the keys each still holds for it, and the keys that go into this save's new row.
    bool sections = false;
    SectionRefs packs;
    std::vector<const SaveValues::value_type*> fresh;
    std::vector<int64_t> freed;  // section rows that dropped versions listed
    std::string info;            // what the root's key is derived for
    bool needsSalt = false;      // no key for it yet in this process
    // A root of one sealed map whose keys all stay as they are is not written again.
    bool unchanged = false;
    Cached row;
  };
  std::vector<Pending> pending(batch.size());
  size_t freshBytes = 0;
  for (size_t i = 0; i < batch.size(); ++i) {
    const RootChanges& c = batch[i];
    Pending& p = pending[i];
    p.c = &c;
    RootLoad current = ReadRoot(master, c.root, /*takeCached=*/true, &p.place, &p.packs, &p.row);
    if (c.since && !p.place.fromCache) return stale(c);
    const bool stands = current.state == RootState::kReadable && p.place.exists &&
                        !p.place.inVersions && p.row.format == kRowFormat;
    if (c.keepVersions > 0 || c.fromVersion || p.place.inVersions) {
      if (std::string notKept = KeepVersion(master, c, p.place, current, p.freed);
          !notKept.empty()) {
        return fail(notKept, current.state == RootState::kDamaged || c.fromVersion
                                 ? StoreProblem::kDamaged
                                 : StoreProblem::kNone);
      }
    } else if (current.state == RootState::kDamaged) {
      if (c.mode != WriteMode::kReplaceDamaged) {
        return fail("the stored save " + Quote(c.root) + " cannot be read (" + current.problem +
                        "), and it is kept as it is rather than overwritten",
                    StoreProblem::kDamaged);
      }
      log::Warn("save store: replacing the unreadable save {} as asked", Quote(c.root));
      current.values.clear();
    }
    // The rows read describe the root as it stood, not a restored version nor a fresh start.
    if (c.fromVersion || current.values.empty()) p.packs.clear();
    p.values = std::move(current.values);
    p.sections = c.keepVersions > 0;
    // The changes and the root's keys are both in key order: one walk over the two finds
    // each change's place (and what it changed) without a look-up per key.
    std::vector<const SaveValues::value_type*> changed;  // in key order
    bool anyChange = false;
    auto at = p.values.begin();
    for (const auto& [key, value] : c.changes) {
      int order = 1;
      while (at != p.values.end() && (order = at->first.compare(key)) < 0) ++at;
      if (at != p.values.end() && order == 0) {
        if (at->second == value) {
          ++at;
          continue;
        }
        at->second = value;
      } else {
        at = p.values.emplace_hint(at, key, value);
      }
      anyChange = true;
      if (p.sections) changed.push_back(&*at);
      ++at;
    }
    if (!p.sections && !anyChange && stands && !c.fromVersion && c.keepVersions <= 0) {
      p.unchanged = true;
      continue;
    }
    if (p.sections) {
      // The changed keys leave the rows that held them. A row left holding less than half of
      // its bytes gives the rest to the new row too, so that no row stays for a key or two while
      // the rest of it is dead weight: the rows a save names hold at most twice its size.
      // A row's keys are in key order too (it was a map's), so each row is one walk along the
      // changed keys and the root's.
      std::vector<std::string_view> carried;
      for (Pack& pack : p.packs) {
        size_t live = 0;
        size_t next = 0;
        auto value = p.values.cbegin();
        for (size_t k = 0; k < pack.keys.size(); ++k) {
          if (!pack.live[k]) continue;
          const std::string& key = pack.keys[k];
          while (next < changed.size() && changed[next]->first.compare(key) < 0) ++next;
          if (next < changed.size() && changed[next]->first == key) {
            pack.live[k] = false;
            continue;
          }
          while (value != p.values.cend() && value->first.compare(key) < 0) ++value;
          if (value == p.values.cend() || value->first != key) {
            pack.live[k] = false;  // not a key of the root (cannot happen: every key is one)
            continue;
          }
          const std::string* text = std::get_if<std::string>(&value->second);
          live += 9 + key.size() + (text ? 4 + text->size() : 1);
        }
        if (live * 2 < pack.bytes) {
          for (size_t k = 0; k < pack.keys.size(); ++k) {
            if (!pack.live[k]) continue;
            carried.push_back(pack.keys[k]);
            pack.live[k] = false;
          }
        }
      }
      std::sort(carried.begin(), carried.end());
      if (p.packs.empty()) {
        for (const auto& entry : p.values) p.fresh.push_back(&entry);
      } else {
        // The changed entries and the carried keys, in the root's key order.
        size_t next = 0, carry = 0;
        for (const auto& entry : p.values) {
          if (next < changed.size() && changed[next] == &entry) {
            p.fresh.push_back(&entry);
            ++next;
            continue;
          }
          while (carry < carried.size() && carried[carry] < entry.first) ++carry;
          if (carry < carried.size() && carried[carry] == entry.first) p.fresh.push_back(&entry);
        }
      }
      std::erase_if(p.packs, [](const Pack& pack) {
        return std::find(pack.live.begin(), pack.live.end(), true) == pack.live.end();
      });
    }
    p.info = p.sections ? SectionsInfo(c.root) : RootInfo(c.root);
    p.needsSalt = NeedsSalt(p.info);
    freshBytes += (p.needsSalt ? kSaltSize : 0) + kNonceSize + (p.fresh.empty() ? 0 : kNonceSize);
  }
  const std::string fresh = KernelRandomBytes(freshBytes);
  if (fresh.size() != freshBytes) return fail("no random bytes");
  size_t at = 0;
  auto draw = [&](size_t n) {
    std::string bytes = fresh.substr(at, n);
    at += n;
    return bytes;
  };

  std::vector<std::pair<std::string, Cached>> stored;
  bool layoutRaised = false;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (Pending& p : pending) {
    const RootChanges& c = *p.c;
    if (p.unchanged) {
      p.row.values = std::move(p.values);
      stored.emplace_back(c.root, std::move(p.row));
      continue;
    }
    const RootKey* rootKey = CommitKey(master, p.info, p.needsSalt ? draw(kSaltSize) : "");
    if (!rootKey) return fail("the key could not be derived");
    std::string salt = rootKey->salt;
    const Key& key = rootKey->key;
    std::string nonce = draw(kNonceSize);
    if (!p.sections) {
      SecretBytes plain;
      Serialise(p.values, plain.bytes);
      std::optional<Sealed> sealed =
          Seal(key, c.root, plain.bytes, std::move(nonce), rootKey->sealer);
      if (!sealed) return fail("it could not be encrypted");
      Statement put(db_, stmts_->upsert);
      put.Text(1, c.root).Int(2, kRowFormat).Blob(3, salt).Blob(4, sealed->nonce);
      put.Blob(5, sealed->tag).BlobInPlace(6, sealed->ciphertext);
      if (put.Step() != SQLITE_DONE) return fail(Described(db_, put.code()));
      // A root that left its versions: the section rows only its own list named go.
      if (std::string problem = FreeSections(c.root, p.freed); !problem.empty())
        return fail(problem);
      stored.emplace_back(c.root, Cached{std::move(p.values),
                                         kRowFormat,
                                         salt,
                                         sealed->nonce,
                                         sealed->tag,
                                         std::move(sealed->ciphertext),
                                         {}});
      continue;
    }

    // Stored in sections: one sealed row of the keys that changed, then this save's list of the
    // rows it is made of, new and kept, as the newest row among the versions. The row it
    // replaces stays where it is, as the newest earlier save.
    // The oldest saves beyond the count go first. A section row that only they named is taken
    // again by this save's new row (the one nearest its size), so SQLite rewrites it where it is
    // instead of freeing a page and taking another; the rest go.
    std::vector<int64_t> named;  // the rows the kept saves' lists name
    if (std::string problem = PruneVersions(c.root, c.keepVersions, p.freed, &named);
        !problem.empty())
      return fail(problem);
    std::vector<std::pair<size_t, int64_t>> spare;  // (size, id)
    std::vector<int64_t> still;
    for (const Pack& pack : p.packs) still.push_back(pack.id);
    if (std::string problem = FreeSections(c.root, p.freed, &still, &spare, &named);
        !problem.empty())
      return fail(problem);
    std::sort(spare.begin(), spare.end());
    const std::string sectionAad = Aad(kSectionAad, c.root);
    if (!p.fresh.empty()) {
      SecretBytes plain;
      SerialisePicked(p.fresh, plain.bytes);
      std::optional<Sealed> sealed =
          Seal(key, sectionAad, plain.bytes, draw(kNonceSize), rootKey->sealer);
      if (!sealed) return fail("it could not be encrypted");
      int64_t id = 0;
      if (!spare.empty()) {
        auto near = std::lower_bound(spare.begin(), spare.end(),
                                     std::make_pair(sealed->ciphertext.size(), int64_t{0}));
        if (near == spare.end()) --near;
        id = near->second;
        spare.erase(near);
        Statement reuse(db_, stmts_->sectionReuse);
        reuse.Int(1, id).Text(2, c.root).Blob(3, salt).Blob(4, sealed->nonce);
        reuse.Blob(5, sealed->tag).BlobInPlace(6, sealed->ciphertext);
        if (reuse.Step() != SQLITE_DONE) return fail(Described(db_, reuse.code()));
        // Not a row of the root (a damaged list named another's): it stays as it is and the
        // new row goes in a row of its own.
        if (sqlite3_changes(db_) == 0) id = 0;
      }
      if (id == 0) {
        Statement add(db_, stmts_->sectionAdd);
        add.Text(1, c.root).Blob(2, salt).Blob(3, sealed->nonce).Blob(4, sealed->tag);
        add.BlobInPlace(5, sealed->ciphertext);
        if (add.Step() != SQLITE_DONE) return fail(Described(db_, add.code()));
        id = sqlite3_last_insert_rowid(db_);
      }
      Pack& pack = p.packs.emplace_back();
      pack.id = id;
      pack.tag = std::move(sealed->tag);
      for (const auto* entry : p.fresh) pack.keys.push_back(entry->first);
      pack.live.assign(pack.keys.size(), true);
      pack.bytes = plain.bytes.size();
    }
    for (const auto& [size, id] : spare) {
      Statement drop(db_, stmts_->sectionDrop);
      if (drop.Int(1, id).Text(2, c.root).Step() != SQLITE_DONE)
        return fail(Described(db_, drop.code()));
    }
    // The list: the rows' ids in the clear, then sealed over them and the rows' tags, which of
    // each row's keys are this save's (kListFormat, u32 row count, per row its u32 key count and
    // a bit per key).
    std::string body;
    body.reserve(4 + 3 * p.packs.size() + 64);
    PutU32(body, static_cast<uint32_t>(p.packs.size()));
    for (const Pack& pack : p.packs) PutId(body, pack.id);
    std::string aad = Aad(kListAad, c.root);
    aad.reserve(aad.size() + body.size() + kTagSize * p.packs.size());
    aad += body;
    std::string header;
    header.push_back(static_cast<char>(kListFormat));
    PutU32(header, static_cast<uint32_t>(p.packs.size()));
    for (const Pack& pack : p.packs) {
      aad += pack.tag;
      PutU32(header, static_cast<uint32_t>(pack.keys.size()));
      const size_t at0 = header.size();
      header.append((pack.keys.size() + 7) / 8, '\0');
      for (size_t k = 0; k < pack.keys.size(); ++k)
        if (pack.live[k])
          header[at0 + k / 8] = static_cast<char>(header[at0 + k / 8] | (1 << (k % 8)));
    }
    std::optional<Sealed> list = Seal(key, aad, header, std::move(nonce), rootKey->sealer);
    if (!list) return fail("it could not be encrypted");
    body += list->ciphertext;
    {
      Statement add(db_, stmts_->versionAdd);
      // Stamped with the time it is written, so that stamping it again when it is replaced
      // keeps the record's size: SQLite then rewrites only the page whose bytes changed.
      add.Text(1, c.root).Int(2, now).Int(3, kSectionsFormat).Blob(4, salt).Blob(5, list->nonce);
      add.Blob(6, list->tag).BlobInPlace(7, body);
      if (add.Step() != SQLITE_DONE) return fail(Described(db_, add.code()));
    }
    if (!p.place.inVersions) {
      Statement mark(db_, stmts_->inVersions);
      if (mark.Text(1, c.root).Int(2, kInVersionsFormat).Step() != SQLITE_DONE)
        return fail(Described(db_, mark.code()));
    }
    if (schema_ < kSchemaVersion && !layoutRaised) {
      Statement raise(db_, stmts_->schemaUp);
      if (raise.Blob(1, std::to_string(kSchemaVersion)).Step() != SQLITE_DONE)
        return fail(Described(db_, raise.code()));
      layoutRaised = true;
    }
    stored.emplace_back(c.root,
                        Cached{std::move(p.values), kSectionsFormat, std::move(salt), list->nonce,
                               list->tag, std::move(body), std::move(p.packs)});
  }
  if (!tx.Commit(&why)) {
    // The outcome on disk is not known for certain (a sync that failed): read it again next time.
    for (const RootChanges& c : batch) cache_.erase(c.root);
    return fail(Described(db_, tx.code()));
  }
  for (auto& [root, values] : stored) cache_[root] = std::move(values);
  if (layoutRaised) schema_ = kSchemaVersion;
  return SaveResult::Ok();
}

// Copies the database to a ".partial" file beside target, syncs it and renames it over target, so
// target is either the old copy or the complete new one. Rows are copied sealed, so no key is
// needed here, and the copy needs the same password. Returns "" or the cause.
std::string SqliteSaveStore::BackupTo(const std::filesystem::path& target) {
  std::error_code ec;
  std::filesystem::path partial = target;
  partial += ".partial";
  std::filesystem::remove(partial, ec);
  sqlite3* out = nullptr;
  int rc =
      sqlite3_open_v2(partial.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::string problem;
  if (rc == SQLITE_OK) {
    sqlite3_backup* copy = sqlite3_backup_init(out, "main", db_, "main");
    if (!copy) {
      problem = Described(out, sqlite3_extended_errcode(out));
    } else {
      // -1 copies all pages in one step; any result but SQLITE_DONE, including a busy database,
      // counts as failure and is not retried.
      rc = sqlite3_backup_step(copy, -1);
      if (rc != SQLITE_DONE) problem = Described(out, rc);
      sqlite3_backup_finish(copy);
    }
    // The copy is a plain rollback-journal database, complete in its one file.
    if (problem.empty() && !Exec(out, "PRAGMA journal_mode=DELETE", &problem)) {
      problem = "the copy could not be finished: " + problem;
    }
  } else {
    problem = Described(out, rc);
  }
  // Closed before the sync so that SQLite has finished with the file; the handle may be set even
  // if the open failed, and null does nothing.
  sqlite3_close_v2(out);
  if (problem.empty()) {
    int fd = ::open(partial.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0)
      problem = std::string("the copy could not be synced: ") + std::strerror(errno);
    if (fd >= 0) ::close(fd);
  }
  if (problem.empty()) {
    // Synced first, because a rename that reached the disk before the contents could leave target
    // incomplete after a power cut.
    std::filesystem::rename(partial, target, ec);
    if (ec) problem = "the copy could not be put in place (" + ec.message() + ")";
  }
  if (!problem.empty()) {
    std::filesystem::remove(partial, ec);
    return problem;
  }
  // Syncs the folder so that the rename itself lasts; a failure here is not reported.
  if (int dir = ::open(target.has_parent_path() ? target.parent_path().c_str() : ".", O_RDONLY);
      dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace platform
