// Saving, loading and clearing a sheet document's datasets, one stream section per dataset.
#include "ficha/ZARPPersistencia.h"

#include <memory>
#include <typeinfo>
#include <vector>

#include "dataset/ZARPDataSet.h"
#include "db/Field.h"
#include "ficha/ZARPStreamUtils.h"
#include "runtime/CodePage.h"
#include "runtime/Component.h"
#include "runtime/Numbers.h"
#include "ui/Application.h"

namespace zarp {

namespace {

using db::TDataSetState;

// Participating datasets: the owned components that are host-bound datasets, in component order.
// The list is read afresh at each step, so a handler that adds components does no harm.
template <class F>
void ParaCadaDataSet(rt::TComponent& dono, F&& f) {
  for (int i = 0; i < dono.ComponentCount(); ++i)
    if (auto* ds = dynamic_cast<TZARPDataSet*>(dono.Components(i))) f(*ds);
}

bool EditandoOuInserindo(const db::TDataSet& ds) {
  return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// --- Saving -------------------------------------------------------------------------------------

void EscreverSecao(TZARPDataSet& ds, IZARPStream* stream) {
  EscreverString(stream, rt::ToAnsi(ds.Name()));
  ds.Last();
  if (ds.RecordCount() == 0) {
    EscreverInt32(stream, 0);
    EscreverInt32(stream, 0);
    EscreverInt32(stream, -1);
    return;
  }
  std::vector<const db::TField*> campos;
  for (const db::TField* f : ds.Fields())
    if (f->FieldKind() == db::TFieldKind::fkData) campos.push_back(f);
  EscreverInt32(stream, static_cast<int32_t>(campos.size()));
  for (const db::TField* f : campos) {
    EscreverString(stream, rt::ToAnsi(f->FieldName()));
    EscreverUInt16(stream, TipoDaColuna(*f));
  }
  // The record count is known only at the end: a placeholder now, the count written over it.
  const int64_t contagem = stream->GetPosition();
  EscreverInt32(stream, 0);
  int32_t n = 0;
  const int32_t ultimo = ds.RecNo();
  ds.First();
  // Each record's values are read in place in one go; a field whose value the dataset cannot
  // hand over so is written from its own value.
  std::vector<db::TStoredValue> valores(campos.size());
  std::unique_ptr<bool[]> emLugar(new bool[campos.size()]);
  while (!ds.Eof()) {
    ds.StoredFieldValues(campos.data(), campos.size(), valores.data(), emLugar.get());
    for (size_t i = 0; i < campos.size(); ++i) {
      if (emLugar[i])
        EscreverValorArmazenado(stream, valores[i]);
      else
        EscreverValorCampo(stream, *campos[i]);
    }
    ++n;
    ds.Next();
  }
  const int64_t fim = stream->GetPosition();
  stream->SetPosition(contagem);
  try {
    EscreverInt32(stream, n);
  } catch (...) {
    stream->SetPosition(fim);
    throw;
  }
  stream->SetPosition(fim);
  EscreverInt32(stream, ultimo);
}

void VoltarAoMarcador(TZARPDataSet& ds, db::TBookmark& marca) {
  if (!ds.BookmarkValid(marca)) return;
  ds.GotoBookmark(marca);
  ds.FreeBookmark(marca);
}

// --- Loading ------------------------------------------------------------------------------------

// Where in a section the stream failed, for the message: "column 2 of 4", "record 3 of 7"...
struct TLugar {
  enum class TParte { ContagemColunas, Coluna, ContagemRegistros, Registro, NumeroRegistro, Fim };
  TParte parte = TParte::ContagemColunas;
  int64_t indice = 0;
  int64_t total = 0;

  std::u16string Texto() const {
    switch (parte) {
      case TParte::ContagemColunas:
        return u"column count";
      case TParte::Coluna:
        return rt::Format(u"column %d of %d", {indice, total});
      case TParte::ContagemRegistros:
        return u"record count";
      case TParte::Registro:
        return rt::Format(u"record %d of %d", {indice, total});
      case TParte::NumeroRegistro:
        return u"record number";
      case TParte::Fim:
        break;  // said by Secao
    }
    return {};
  }
};

// A name as a message shows it: a hostile stream may carry a name of any length.
std::u16string NomeParaMensagem(std::u16string_view nome) {
  constexpr size_t kMax = 64;
  if (nome.size() <= kMax) return std::u16string(nome);
  return std::u16string(nome.substr(0, kMax)) + u"...";
}

[[noreturn]] void FalharEm(const EStreamFicha& e, const std::u16string& onde) {
  std::u16string mensagem;
  switch (e.Falha()) {
    case EStreamFicha::TFalha::Fim:
      mensagem = u"Sheet stream ends inside " + onde;
      break;
    case EStreamFicha::TFalha::Contagem:
      mensagem = u"Sheet stream ends inside " + onde + u": " + e.Detalhe();
      break;
    case EStreamFicha::TFalha::Invalido:
      mensagem = u"Sheet stream is damaged inside " + onde + u": " + e.Detalhe();
      break;
    case EStreamFicha::TFalha::Host:
      mensagem = u"Sheet stream cannot be trusted at " + onde + u": " + e.Detalhe();
      break;
  }
  throw EStreamFicha(e.Falha(), e.Detalhe(), std::move(mensagem));
}

std::u16string Secao(std::u16string_view nome, const TLugar& lugar) {
  std::u16string secao =
      nome.empty() ? u"an unnamed section" : u"section " + NomeParaMensagem(nome);
  if (lugar.parte == TLugar::TParte::Fim) return u"the end of " + secao;
  return secao + u" (" + lugar.Texto() + u")";
}

// The one failure handled inside a load: a field that refuses a value is reported, and the
// field keeps what the insert gave it. With `direto`, the record is being appended directly
// (TZCustomDataSet's direct appends) and the field only checks and cuts the value, as its
// assignment would, for the dataset to store; `rascunho` holds a text the field converted, until
// the record is appended.
void AtribuirValor(db::TField& field, const rt::Variant& valor, TZARPDataSet* direto,
                   std::string& rascunho) {
  if (field.FieldKind() != db::TFieldKind::fkData) return;
  // The inserted record holds no blob yet, which is null; clearing a blob field would give it
  // an empty value instead, and a null blob would not come back as saved.
  if (valor.IsNull() && field.IsBlob()) return;
  try {
    if (direto) {
      db::TStoredValue v;
      if (!valor.IsNull()) field.PrepareValue(valor, v, rascunho);
      direto->GravarDireto(&field, v);
    } else {
      field.SetAsVariant(valor);
    }
  } catch (const rt::Exception& e) {
    ui::ShowMessageBox(u"Carregando field " + field.FieldName() + u": " + e.Message(),
                       ui::Application().Title(), ui::TMsgDlgType::mtError);
  }
}

// --- The quick form of direct appends ------------------------------------------------------------
// A record of a direct append whose values all go where the quick path takes them is read in
// place: its texts are prepared and stored from the reader's bytes, with no variant between. Any
// other record (a value the field refuses, a record not in hand, a damaged count) is read value
// by value, as before, with the same messages and failures.

// Where the values of one column go on the quick path.
struct TColunaRapida {
  enum class TDestino : uint8_t { Nenhum, Texto, Inteiro };
  TDestino destino = TDestino::Nenhum;  // Nenhum: read and dropped
  bool texto = false;                   // the column's values are texts (a count, then bytes)
  uint8_t largura = 0;                  // otherwise the bytes of a present value
  const db::TField* field = nullptr;
  const db::TStringField* campoTexto = nullptr;
  const db::TIntegerField* campoInteiro = nullptr;
};

// The columns' plan for the quick path; false when some column's values need the value-by-value
// path (a conversion, or a field that prepares its values otherwise).
bool PlanoRapido(const std::vector<TZFieldDef>& colunas, std::vector<TColunaRapida>& plano) {
  plano.assign(colunas.size(), TColunaRapida{});
  for (size_t i = 0; i < colunas.size(); ++i) {
    const TZFieldDef& c = colunas[i];
    TColunaRapida& p = plano[i];
    p.texto = !LarguraDoValor(c.Tipo, p.largura);
    if (!c.Field || c.Field->FieldKind() != db::TFieldKind::fkData) continue;
    p.field = c.Field;
    if (c.Tipo == rt::varString && typeid(*c.Field) == typeid(db::TStringField)) {
      p.destino = TColunaRapida::TDestino::Texto;
      p.campoTexto = static_cast<const db::TStringField*>(c.Field);
    } else if (c.Tipo == rt::varInteger && (typeid(*c.Field) == typeid(db::TIntegerField) ||
                                            typeid(*c.Field) == typeid(db::TSmallintField) ||
                                            typeid(*c.Field) == typeid(db::TWordField))) {
      p.destino = TColunaRapida::TDestino::Inteiro;
      p.campoInteiro = static_cast<const db::TIntegerField*>(c.Field);
    } else {
      return false;
    }
  }
  return true;
}

// One column's value of the record being read in place.
struct TLido {
  bool presente;
  int32_t inteiro;
  std::string_view texto;
};

// Reads the values of one record from the bytes in hand (`n` at `p`) into `lidos`; answers the
// bytes the record takes, or 0 when it is not whole in hand (`falta` then says how many bytes in
// hand would let the reading get further). Integers are checked by their fields; a refused one
// answers 0 with `falta` 0.
size_t LerEmMao(const uint8_t* p, size_t n, const std::vector<TColunaRapida>& plano,
                std::vector<TLido>& lidos, size_t& falta) {
  size_t pos = 0;
  falta = 0;
  for (size_t i = 0; i < plano.size(); ++i) {
    const TColunaRapida& c = plano[i];
    TLido& l = lidos[i];
    if (pos >= n) {
      falta = pos + 1;
      return 0;
    }
    l.presente = p[pos++] != 0;
    if (!l.presente) continue;
    if (c.texto) {
      if (n - pos < 4) {
        falta = pos + 4;
        return 0;
      }
      const int32_t tamanho = Int32LE(p + pos);
      // A negative count goes the value-by-value way, which reports it.
      if (tamanho < 0) return 0;
      pos += 4;
      if (n - pos < static_cast<size_t>(tamanho)) {
        falta = pos + static_cast<size_t>(tamanho);
        return 0;
      }
      l.texto =
          std::string_view(reinterpret_cast<const char*>(p + pos), static_cast<size_t>(tamanho));
      pos += static_cast<size_t>(tamanho);
      continue;
    }
    if (n - pos < c.largura) {
      falta = pos + c.largura;
      return 0;
    }
    if (c.destino == TColunaRapida::TDestino::Inteiro) {
      l.inteiro = Int32LE(p + pos);
      // A refused value is read again value by value, which reports it.
      try {
        c.campoInteiro->CheckRange(l.inteiro);
      } catch (const rt::Exception&) {
        return 0;
      }
    }
    pos += c.largura;
  }
  return pos;
}

// The record read in place into the dataset's record being built; false, with nothing read, when
// it must be read value by value.
bool LerRegistroRapido(TLeitorStream& leitor, const std::vector<TColunaRapida>& plano,
                       std::vector<TLido>& lidos, TZARPDataSet& direto) {
  size_t n = 0;
  const uint8_t* p = leitor.EmMao(n);
  size_t falta = 0;
  size_t bytes = LerEmMao(p, n, plano, lidos, falta);
  // A record that straddles two blocks: the bytes in hand grow until it is whole.
  while (bytes == 0 && falta > n) {
    if (!leitor.Garantir(falta)) return false;
    p = leitor.EmMao(n);
    bytes = LerEmMao(p, n, plano, lidos, falta);
  }
  if (bytes == 0) return false;
  for (size_t i = 0; i < plano.size(); ++i) {
    const TColunaRapida& c = plano[i];
    const TLido& l = lidos[i];
    if (c.destino == TColunaRapida::TDestino::Nenhum) continue;
    if (!l.presente)
      direto.GravarDireto(c.field, db::TStoredValue{});
    else if (c.destino == TColunaRapida::TDestino::Texto)
      direto.GravarTextoDireto(c.field, c.campoTexto->AssignedText(l.texto));
    else
      direto.GravarInteiroDireto(c.field, c.campoInteiro->VarType(), l.inteiro);
  }
  // The texts stay in hand until the record is appended: nothing is read before that.
  leitor.Avancar(bytes);
  return true;
}

// Takes back what a failed section put into its target (the record being inserted and those it
// appended), so a failed load leaves exactly the sections before the failure. If taking back
// fails too, the section's own failure is still the one reported.
void Desfazer(TZARPDataSet* alvo, int registrosAntes) {
  if (!alvo || !alvo->Active()) return;
  try {
    alvo->Cancel();
    while (alvo->RecordCount() > registrosAntes) {
      alvo->Last();
      alvo->Delete();
    }
  } catch (...) {
  }
}

// The read-only flag back (which cancels a record left in insert state), then control updates,
// even when restoring the flag fails.
void Restaurar(TZARPDataSet& ds, bool somenteLeitura) {
  try {
    ds.SetSomenteLeitura(somenteLeitura);
  } catch (...) {
    ds.EnableControls();
    throw;
  }
  ds.EnableControls();
}

}  // namespace

// --- The steps ----------------------------------------------------------------------------------

int64_t BytesRestantes(IZARPStream* stream) {
  return stream->GetSize() - stream->GetPosition();
}

void SalvarDataSet(TZARPDataSet& dataSet, IZARPStream* stream) {
  if (!dataSet.Active()) return;
  if (EditandoOuInserindo(dataSet)) dataSet.Post();
  dataSet.DisableControls();
  try {
    db::TBookmark marca = dataSet.GetBookmark();
    try {
      EscreverSecao(dataSet, stream);
    } catch (...) {
      VoltarAoMarcador(dataSet, marca);
      throw;
    }
    VoltarAoMarcador(dataSet, marca);
  } catch (...) {
    dataSet.EnableControls();
    throw;
  }
  dataSet.EnableControls();
}

void CarregarDataSet(TZARPDataSet* alvo, TLeitorStream& leitor, std::u16string_view secao) {
  using TParte = TLugar::TParte;
  TLugar lugar;
  const int registrosAntes = alvo && alvo->Active() ? alvo->RecordCount() : 0;
  try {
    const int32_t f = leitor.LerInt32();
    // Each column is at least a name's count and a code; the record count and number follow.
    leitor.ExigirItens(f, 6, 8, u"columns");
    std::vector<TZFieldDef> colunas(static_cast<size_t>(f));
    lugar.parte = TParte::Coluna;
    lugar.total = f;
    for (TZFieldDef& c : colunas) {
      ++lugar.indice;
      c.Nome = LerString(leitor);
      c.Tipo = leitor.LerUInt16();
      if (alvo) c.Field = alvo->FindField(rt::FromAnsi(c.Nome));
    }

    lugar.parte = TParte::ContagemRegistros;
    const int32_t r = leitor.LerInt32();
    ExigirRegistros(leitor, r, f);

    if (alvo) alvo->First();
    // While nothing would hear an insert's events but the owner, the records go straight into
    // the storage.
    TZARPDataSet* direto = nullptr;
    if (alvo) {
      std::vector<db::TField*> campos;
      for (const TZFieldDef& c : colunas)
        if (c.Field && c.Field->FieldKind() == db::TFieldKind::fkData) campos.push_back(c.Field);
      if (alvo->PodeAnexarDireto(campos)) direto = alvo;
    }
    // The run of direct appends ends with the section, loaded or failed.
    struct TFimAnexo {
      TZARPDataSet* ds;
      ~TFimAnexo() {
        if (ds) ds->FimAnexoDireto();
      }
    } fimAnexo{direto};
    std::vector<TColunaRapida> plano;
    std::vector<TLido> lidos;
    const bool rapido = direto && PlanoRapido(colunas, plano);
    if (rapido) lidos.resize(plano.size());
    lugar.parte = TParte::Registro;
    lugar.total = r;
    // One value per column, so that each keeps its kind from record to record and a text is
    // read into the storage of the one before.
    std::vector<rt::Variant> valores(colunas.size());
    // A text that a field converts, per column: a direct append stores it at the record's end.
    std::vector<std::string> rascunhos(colunas.size());
    for (lugar.indice = 1; lugar.indice <= r; ++lugar.indice) {
      if (direto)
        direto->NovoRegistroDireto();
      else if (alvo)
        alvo->Insert();
      if (rapido && LerRegistroRapido(leitor, plano, lidos, *direto)) {
        direto->AnexarDireto();
        continue;
      }
      for (size_t i = 0; i < colunas.size(); ++i) {
        const TZFieldDef& c = colunas[i];
        LerValorCampo(leitor, c.Tipo, valores[i]);
        if (c.Field) AtribuirValor(*c.Field, valores[i], direto, rascunhos[i]);
      }
      if (direto)
        direto->AnexarDireto();
      else if (alvo)
        alvo->Post();
    }
    if (direto && r > 0) direto->ConcluirDireto();

    lugar.parte = TParte::NumeroRegistro;
    const int32_t recNo = leitor.LerInt32();
    // The host is asked once per section, here; a host that did not deliver what it reported
    // fails while this section can still be taken back.
    lugar.parte = TParte::Fim;
    leitor.Sincronizar(BytesRestantes(leitor.Stream()));
    if (alvo) {
      // A number past the last record would leave the cursor on no record at all.
      const int ultimo = alvo->RecordCount() - 1;
      alvo->SetRecNo(recNo > ultimo ? ultimo : recNo);
    }
  } catch (const EStreamFicha& e) {
    Desfazer(alvo, registrosAntes);
    FalharEm(e, Secao(secao, lugar));
  } catch (...) {
    Desfazer(alvo, registrosAntes);
    throw;
  }
}

void EsvaziarDataSet(TZARPDataSet& dataSet) {
  if (!dataSet.Active()) return;
  if (EditandoOuInserindo(dataSet)) dataSet.Cancel();
  dataSet.DisableControls();
  try {
    const bool somenteLeitura = dataSet.SomenteLeitura();
    dataSet.SetSomenteLeitura(false);
    try {
      dataSet.LimparDataSet();
    } catch (...) {
      dataSet.SetSomenteLeitura(somenteLeitura);
      throw;
    }
    dataSet.SetSomenteLeitura(somenteLeitura);
  } catch (...) {
    dataSet.EnableControls();
    throw;
  }
  dataSet.EnableControls();
}

// --- The document's operations ------------------------------------------------------------------

void SalvarDataSets(rt::TComponent& dono, IZARPStream* stream) {
  ParaCadaDataSet(dono, [&](TZARPDataSet& ds) { SalvarDataSet(ds, stream); });
}

void EsvaziarDataSets(rt::TComponent& dono) {
  ParaCadaDataSet(dono, [](TZARPDataSet& ds) { EsvaziarDataSet(ds); });
}

void CarregarDataSets(rt::TComponent& dono, IZARPStream* stream) {
  stream->SetPosition(0);
  TLeitorStream leitor(stream);
  leitor.Sincronizar(BytesRestantes(stream));
  // Each section ends by asking the host again (CarregarDataSet); in between, the reader counts.
  while (leitor.Restantes() > 0) {
    std::string nome;
    try {
      nome = LerString(leitor);
    } catch (const EStreamFicha& e) {
      FalharEm(e, u"a section name");
    }
    const std::u16string secao = rt::FromAnsi(nome);
    TZARPDataSet* alvo =
        secao.empty() ? nullptr : dynamic_cast<TZARPDataSet*>(dono.FindComponent(secao));
    if (!alvo) {
      CarregarDataSet(nullptr, leitor, secao);
      continue;
    }

    alvo->DisableControls();
    const bool somenteLeitura = alvo->SomenteLeitura();
    try {
      alvo->SetSomenteLeitura(false);
      CarregarDataSet(alvo, leitor, secao);
    } catch (...) {
      Restaurar(*alvo, somenteLeitura);
      throw;
    }
    Restaurar(*alvo, somenteLeitura);
  }
}

}  // namespace zarp
