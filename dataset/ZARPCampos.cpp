// The packed values of a record: the encoding and the in-place edits of one value.
#include "dataset/ZARPCampos.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zarp {

namespace {

// The kind byte of a value. A type code without a payload of its own (13, 8192, unknown codes)
// is kept as kMarcado followed by the code.
enum TKind : uint8_t {
  // Kinds 0 to 15 index kDescricoes, so the table below must keep this order; kNulo is 0, which
  // lets Inicializar memset a block into a run of one-byte null values.
  kNulo,
  kVazio,
  kSmallint,
  kInteger,
  kSingle,
  kDouble,
  kCurrency,
  kDate,
  kBoolean,
  kShortInt,
  kByte,
  kWord,
  kInt64,
  kString,
  kUString,
  kMarcado,
};

struct TDescricao {
  uint16_t code;
  uint8_t largura;  // payload bytes of a fixed-width kind
};

// Indexed by kind byte. kSingle takes 8 bytes because Codificar stores every real kind as a
// double; kMarcado's 2 bytes are the type code it keeps; the texts' 0 is not used, since Tamanho
// and TamanhoCodificado size them from their length.
constexpr TDescricao kDescricoes[] = {
    {rt::varNull, 0},    {rt::varEmpty, 0},    {rt::varSmallint, 2}, {rt::varInteger, 4},
    {rt::varSingle, 8},  {rt::varDouble, 8},   {rt::varCurrency, 8}, {rt::varDate, 8},
    {rt::varBoolean, 1}, {rt::varShortInt, 1}, {rt::varByte, 1},     {rt::varWord, 2},
    {rt::varInt64, 8},   {rt::varString, 0},   {rt::varUString, 0},  {rt::varUnknown, 2},
};

// Every code not listed, unknown ones included, becomes kMarcado, which keeps the code itself in
// two bytes.
TKind KindDe(uint16_t code) {
  switch (code) {
    case rt::varNull:
      return kNulo;
    case rt::varEmpty:
      return kVazio;
    case rt::varSmallint:
      return kSmallint;
    case rt::varInteger:
      return kInteger;
    case rt::varSingle:
      return kSingle;
    case rt::varDouble:
      return kDouble;
    case rt::varCurrency:
      return kCurrency;
    case rt::varDate:
      return kDate;
    case rt::varBoolean:
      return kBoolean;
    case rt::varShortInt:
      return kShortInt;
    case rt::varByte:
      return kByte;
    case rt::varWord:
      return kWord;
    case rt::varInt64:
      return kInt64;
    case rt::varString:
      return kString;
    case rt::varUString:
      return kUString;
    default:
      return kMarcado;
  }
}

// Kinds whose payload is decoded into TStoredValue::integer; currency and boolean are among them,
// stored as plain integers of their width.
bool Inteiro(TKind k) {
  return k == kSmallint || k == kInteger || k == kCurrency || k == kBoolean || k == kShortInt ||
         k == kByte || k == kWord || k == kInt64;
}

// Kinds whose payload is the 8 bytes of a double, moved with memcpy to and from
// TStoredValue::real.
bool Real(TKind k) {
  return k == kSingle || k == kDouble || k == kDate;
}

// Lengths of texts as 7-bit groups, low first: one byte for up to 127.
size_t TamanhoComprimento(size_t n) {
  // Example: 300 needs two groups (300 >= 128, then 2), so two bytes, as EscreverComprimento
  // writes.
  size_t bytes = 1;
  while (n >= 0x80) {
    n >>= 7;
    ++bytes;
  }
  return bytes;
}

// For 300 it writes 0xAC (low seven bits 44 plus the continuation bit), then 0x02.
uint8_t* EscreverComprimento(uint8_t* p, size_t n) {
  while (n >= 0x80) {
    *p++ = static_cast<uint8_t>(n | 0x80);
    n >>= 7;
  }
  *p++ = static_cast<uint8_t>(n);
  return p;
}

// Reverses EscreverComprimento: 0xAC, 0x02 gives 44 | 2 << 7 = 300. It reads until a byte without
// the high bit, so the bytes must come from EscreverComprimento.
const uint8_t* LerComprimento(const uint8_t* p, size_t& n) {
  n = 0;
  for (int desloca = 0;; desloca += 7) {
    const uint8_t b = *p++;
    n |= static_cast<size_t>(b & 0x7F) << desloca;
    if (!(b & 0x80)) return p;
  }
}

// Bytes of the value that starts at p.
size_t Tamanho(const uint8_t* p) {
  // p[0] must be a kind byte written by Codificar, as it indexes kDescricoes. Example: the narrow
  // text "abc" takes 1 kind byte + 1 length byte + 3 = 5; a wide text of n units has 2n payload
  // bytes.
  const auto k = static_cast<TKind>(p[0]);
  if (k == kString || k == kUString) {
    size_t n;
    const uint8_t* dados = LerComprimento(p + 1, n);
    return static_cast<size_t>(dados - p) + (k == kUString ? 2 * n : n);
  }
  return 1 + kDescricoes[k].largura;
}

// The low `largura` bytes of v, little-endian.
void EscreverInteiro(uint8_t* p, int64_t v, int largura) {
  // Only the low bytes are kept; LerInteiro restores the sign from the kind, so -2 as a smallint
  // is written FE FF.
  auto u = static_cast<uint64_t>(v);
  for (int i = 0; i < largura; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// Rebuilds the value high byte first. Smallint, integer and shortint are sign-extended (FE FF
// gives -2); word, byte and boolean are zero-extended (FE FF as a word gives 65534); int64 and
// currency use all 8 bytes.
int64_t LerInteiro(const uint8_t* p, TKind k) {
  uint64_t u = 0;
  const int largura = kDescricoes[k].largura;
  for (int i = largura - 1; i >= 0; --i) u = u << 8 | p[i];
  switch (k) {
    case kSmallint:
      return static_cast<int16_t>(u);
    case kInteger:
      return static_cast<int32_t>(u);
    case kShortInt:
      return static_cast<int8_t>(u);
    default:
      return static_cast<int64_t>(u);
  }
}

// Copies n bytes. A short text is copied in a few fixed-size moves that the compiler makes
// inline: some C runtimes' memcpy costs more per call than such a text takes to copy, and a load
// copies every text it stores.
void CopiarBytes(uint8_t* d, const char* s, size_t n) {
  // Each branch below copies the first and the last fixed-size run, which overlap to cover every n
  // in its range: n = 20 copies bytes 0 to 15, then 4 to 19.
  if (n > 64) {
    std::memcpy(d, s, n);
  } else if (n >= 32) {
    std::memcpy(d, s, 32);
    std::memcpy(d + n - 32, s + n - 32, 32);
  } else if (n >= 16) {
    std::memcpy(d, s, 16);
    std::memcpy(d + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(d, s, 2);
    std::memcpy(d + n - 2, s + n - 2, 2);
  } else if (n) {
    d[0] = static_cast<uint8_t>(s[0]);
  }
}

// Bytes of the encoding of a value seen in place (a wide text's bytes are its units).
size_t TamanhoCodificado(const db::TStoredValue& v) {
  // A wide text's byte count halves into units, so an odd trailing byte is neither counted here
  // nor written by Codificar. The answer must equal what Codificar writes, as callers allocate it
  // beforehand.
  const TKind k = KindDe(v.type);
  if (k == kString || k == kUString) {
    const size_t n = k == kUString ? v.text.size() / 2 : v.text.size();
    return 1 + TamanhoComprimento(n) + (k == kUString ? 2 * n : n);
  }
  if (k == kMarcado) return 3;
  return 1 + kDescricoes[k].largura;
}

// Writes the encoding at p; answers where it ends.
uint8_t* Codificar(uint8_t* p, const db::TStoredValue& v) {
  // Writes the kind byte, then the payload; for each kind the total matches TamanhoCodificado.
  const TKind k = KindDe(v.type);
  *p++ = k;
  switch (k) {
    case kString:
    case kUString: {
      const size_t n = k == kUString ? v.text.size() / 2 : v.text.size();
      const size_t bytes = k == kUString ? 2 * n : n;
      p = EscreverComprimento(p, n);
      CopiarBytes(p, v.text.data(), bytes);
      return p + bytes;
    }
    case kMarcado:
      // Little-endian, as Decodificar reads it back from p[1] and p[2].
      p[0] = static_cast<uint8_t>(v.type);
      p[1] = static_cast<uint8_t>(v.type >> 8);
      return p + 2;
    default: {
      const int largura = kDescricoes[k].largura;
      // Single, double and date all store an 8-byte double; null and empty have width 0 and write
      // nothing after the kind byte.
      if (Real(k))
        std::memcpy(p, &v.real, 8);
      else if (largura)
        EscreverInteiro(p, v.integer, largura);
      return p + largura;
    }
  }
}

}  // namespace

uint8_t* TArenaCampos::Alocar(size_t n) {
  // Chunks are not zeroed: every block is written whole before it is read, and zeroing a
  // million records' chunks costs as much as filling them.
  if (n > kPedaco / 4) {
    // A large block gets a chunk of its own; the current chunk goes on being filled.
    grandes_.push_back(std::unique_ptr<uint8_t[]>(new uint8_t[n]));
    reservado_ += n;
    return grandes_.back().get();
  }
  // Reuses the chunks kept by Esvaziar in order before making new ones; a new chunk doubles the
  // last, from kPrimeiroPedaco up to kPedaco, but is never smaller than n. A block never spans two
  // chunks: the rest of the current one is left unused when n does not fit.
  while (n > restante_) {
    if (usados_ == pedacos_.size()) {
      const size_t anterior = pedacos_.empty() ? kPrimeiroPedaco / 2 : pedacos_.back().tamanho;
      const size_t tamanho = std::max(std::min(anterior * 2, kPedaco), n);
      pedacos_.push_back({std::unique_ptr<uint8_t[]>(new uint8_t[tamanho]), tamanho});
      reservado_ += tamanho;
    }
    // A kept chunk too small for this block is passed over until the next emptying.
    livre_ = pedacos_[usados_].bytes.get();
    restante_ = pedacos_[usados_++].tamanho;
  }
  uint8_t* p = livre_;
  livre_ += n;
  restante_ -= n;
  return p;
}

// Frees the large blocks and rewinds to the first kept chunk, so later allocations overwrite
// earlier blocks: no value built from this arena may be read after this. reservado_ becomes the
// kept chunks' total.
void TArenaCampos::Esvaziar() {
  grandes_.clear();
  grandes_.shrink_to_fit();
  usados_ = 0;
  livre_ = nullptr;
  restante_ = 0;
  reservado_ = 0;
  for (const TPedaco& p : pedacos_) reservado_ += p.tamanho;
}

// The capacity sits in the kCabeca bytes before dados_, written by NovoBloco; only an own block
// has it, which is why Substituir checks proprio_ before calling this.
size_t TCampos::Capacidade() const {
  uint32_t c;
  std::memcpy(&c, dados_ - kCabeca, 4);
  return c;
}

// Throws before allocating when capacity exceeds kMaxBytesCampos; otherwise writes the capacity as
// a 4-byte header and answers the address just past it.
uint8_t* TCampos::NovoBloco(size_t capacidade) {
  if (capacidade > kMaxBytesCampos) throw std::length_error("record too large");
  auto* bloco = new uint8_t[kCabeca + capacidade];
  const auto c = static_cast<uint32_t>(capacidade);
  std::memcpy(bloco, &c, 4);
  return bloco + kCabeca;
}

// Liberar runs on the old block first, so callers copy what they keep out of dados_ before
// adopting, as Reservar and Substituir do.
void TCampos::Adotar(uint8_t* novo) {
  Liberar();
  dados_ = novo;
  proprio_ = 1;
}

// Keeps the first manter bytes when it must move; the new block is exactly n bytes, with no spare
// room.
void TCampos::Reservar(size_t n, size_t manter) {
  if (n <= Espaco()) return;
  uint8_t* novo = NovoBloco(n);
  if (manter) std::memcpy(novo, dados_, manter);
  Adotar(novo);
}

// A negative count counts as 0. Every byte becomes kNulo, a whole null value, so n = 3 gives three
// nulls in 3 bytes.
void TCampos::Inicializar(int n) {
  if (n < 0) n = 0;
  Reservar(static_cast<size_t>(n), 0);
  if (n) std::memset(dados_, kNulo, static_cast<size_t>(n));
  tamanho_ = static_cast<uint32_t>(n);
}

// Reserving with nothing kept drops the old bytes; an own block already large enough is reused.
void TCampos::Atribuir(const TCampos& o) {
  Reservar(o.tamanho_, 0);
  if (o.tamanho_) std::memcpy(dados_, o.dados_, o.tamanho_);
  tamanho_ = o.tamanho_;
}

// The ownership flag moves with the pointer, so each block keeps its own flag.
void TCampos::Trocar(TCampos& o) noexcept {
  std::swap(dados_, o.dados_);
  const uint32_t tamanho = tamanho_, proprio = proprio_;
  tamanho_ = o.tamanho_;
  proprio_ = o.proprio_;
  o.tamanho_ = tamanho;
  o.proprio_ = proprio;
}

// The copy takes exactly tamanho_ arena bytes, with no capacity header; an empty record takes
// nothing.
TCampos TCampos::Compacto(TArenaCampos& arena) const {
  TCampos c;
  if (tamanho_) {
    c.dados_ = arena.Alocar(tamanho_);
    std::memcpy(c.dados_, dados_, tamanho_);
  }
  c.tamanho_ = tamanho_;
  return c;
}

// Walks from the start, so value i costs i steps. Answers kNenhum for a negative i or one past the
// last: with "abc" (5 bytes) then a null (1 byte), Inicio(1) is 5 and Inicio(2) is kNenhum.
size_t TCampos::Inicio(int i) const {
  if (i < 0) return kNenhum;
  size_t p = 0;
  for (int k = 0; k < i && p < tamanho_; ++k) p += Tamanho(dados_ + p);
  return p < tamanho_ ? p : kNenhum;
}

int TCampos::Count() const {
  int n = 0;
  for (size_t p = 0; p < tamanho_; p += Tamanho(dados_ + p)) ++n;
  return n;
}

namespace {

// The value whose encoding starts at p, seen in place.
void Decodificar(const uint8_t* p, db::TStoredValue& valor) {
  // Resets first so fields of an earlier decode do not remain. A text's view points into this
  // block and holds only until the block is rewritten, replaced or its arena emptied; a tagged
  // value carries only its code.
  const auto k = static_cast<TKind>(p[0]);
  valor = db::TStoredValue{};
  if (k == kMarcado) {
    valor.type = static_cast<uint16_t>(p[1] | p[2] << 8);
    return;
  }
  valor.type = kDescricoes[k].code;
  if (Inteiro(k)) {
    valor.integer = LerInteiro(p + 1, k);
  } else if (Real(k)) {
    std::memcpy(&valor.real, p + 1, 8);
  } else if (k == kString || k == kUString) {
    size_t n;
    const uint8_t* texto = LerComprimento(p + 1, n);
    valor.text = std::string_view(reinterpret_cast<const char*>(texto), k == kUString ? 2 * n : n);
  }
}

}  // namespace

bool TCampos::Ler(int i, db::TStoredValue& valor) const {
  const size_t inicio = Inicio(i);
  if (inicio == kNenhum) return false;
  Decodificar(dados_ + inicio, valor);
  return true;
}

// Decodes at most max values in one pass and answers how many it filled.
int TCampos::LerTodos(db::TStoredValue* valores, int max) const {
  int n = 0;
  for (size_t p = 0; p < tamanho_ && n < max; p += Tamanho(dados_ + p))
    Decodificar(dados_ + p, valores[n++]);
  return n;
}

// An index out of range answers Null just as a stored null does. A wide text is copied out into a
// new u16string.
rt::Variant TCampos::Valor(int i) const {
  db::TStoredValue v;
  if (!Ler(i, v)) return rt::Variant::Null();
  const TKind k = KindDe(v.type);
  switch (k) {
    case kNulo:
      return rt::Variant::Null();
    case kVazio:
      return rt::Variant();
    case kString:
      return rt::Variant(std::string(v.text));
    case kUString: {
      std::u16string texto(v.text.size() / 2, u'\0');
      std::memcpy(texto.data(), v.text.data(), texto.size() * 2);
      return rt::Variant(std::move(texto));
    }
    case kMarcado:
      return rt::Variant::Tagged(v.type);
    default:
      return Real(k) ? rt::Variant::OfFloat(v.type, v.real)
                     : rt::Variant::OfInteger(v.type, v.integer);
  }
}

// An index past the last value leaves the record unchanged; escrever must write exactly n bytes.
// Example: 10 bytes, a 5-byte value at 2 replaced by 9 bytes: the tail is 3 bytes, the new size
// 14.
template <class F>
void TCampos::Substituir(int i, size_t n, F&& escrever) {
  const size_t inicio = Inicio(i);
  if (inicio == kNenhum) return;
  const size_t antigo = Tamanho(dados_ + inicio);
  const size_t resto = tamanho_ - inicio - antigo;
  const size_t total = tamanho_ - antigo + n;
  if (total > Espaco()) {
    // A new block: what comes before, the new value, what comes after.
    if (total > kMaxBytesCampos) throw std::length_error("record too large");
    // A block that is not own has no header and counts as 0, so the new block is exactly total; an
    // own block grows to at least one and a half times its capacity.
    const size_t atual = proprio_ ? Capacidade() : 0;
    const size_t capacidade = std::min(std::max(total, atual + atual / 2), kMaxBytesCampos);
    uint8_t* novo = NovoBloco(capacidade);
    // The old bytes are read from dados_ until Adotar, which comes last.
    std::memcpy(novo, dados_, inicio);
    escrever(novo + inicio);
    std::memcpy(novo + inicio + n, dados_ + inicio + antigo, resto);
    Adotar(novo);
  } else {
    uint8_t* p = dados_;
    // The tail moves before the write, since a longer value would otherwise overwrite bytes not
    // yet moved.
    if (n != antigo) std::memmove(p + inicio + n, p + inicio + antigo, resto);
    escrever(p + inicio);
  }
  tamanho_ = static_cast<uint32_t>(total);
}

void TCampos::GravarTexto(int i, const char* texto, size_t tamanho) {
  db::TStoredValue v;
  v.type = rt::varString;
  v.text = std::string_view(texto, tamanho);
  Gravar(i, v);
}

// Builds a view of the variant's payload and encodes it through the TStoredValue overload.
void TCampos::Gravar(int i, const rt::Variant& valor) {
  db::TStoredValue v;
  v.type = valor.Type();
  switch (KindDe(v.type)) {
    case kString:
      v.text = valor.RawString();
      break;
    case kUString: {
      const std::u16string& t = valor.RawUString();
      v.text = std::string_view(reinterpret_cast<const char*>(t.data()), 2 * t.size());
      break;
    }
    case kNulo:
    case kVazio:
    case kMarcado:
      break;
    default:
      if (Real(KindDe(v.type)))
        v.real = valor.RawDouble();
      else
        v.integer = valor.RawInt();
      break;
  }
  Gravar(i, v);
}

void TCampos::Gravar(int i, const db::TStoredValue& valor) {
  Substituir(i, TamanhoCodificado(valor), [&](uint8_t* p) { Codificar(p, valor); });
}

// n <= 0 gives an empty record. Sizes are summed first so one arena block fits all values exactly,
// and the limit is checked before allocating; value i of the result is valores[i].
TCampos TCampos::Montar(TArenaCampos& arena, const db::TStoredValue* valores, int n) {
  TCampos c;
  if (n <= 0) return c;
  size_t total = 0;
  for (int i = 0; i < n; ++i) total += TamanhoCodificado(valores[i]);
  if (total > kMaxBytesCampos) throw std::length_error("record too large");
  uint8_t* p = arena.Alocar(total);
  c.dados_ = p;
  for (int i = 0; i < n; ++i) p = Codificar(p, valores[i]);
  c.tamanho_ = static_cast<uint32_t>(total);
  return c;
}

}  // namespace zarp
