// Saving, loading and clearing a sheet's datasets: round trips, matching by name, the one caught
// failure and its message, pending edits, the cursor, the read-only flag and the bound controls.
#include <gtest/gtest.h>

#include <algorithm>

#include "FichaTeste.h"
#include "db/DataSource.h"

namespace zarp::test {
namespace {

// A sheet with a one-record dataset of every encodable kind and a list with a calculated field.
class FichaCompleta : public Ficha {
 public:
  // Builds two datasets. TIPOS has one field of each kind the save format encodes. LISTA has a
  // calculated field, dobro, filled by an OnCalcFields handler. Both are opened last, once every
  // field is declared, so that Preencher and a load can append to them.
  FichaCompleta() {
    tipos = NovoDataSet(u"TIPOS");
    Campo<db::TStringField>(tipos, u"texto", 20);
    Campo<db::TIntegerField>(tipos, u"inteiro");
    Campo<db::TSmallintField>(tipos, u"pequeno");
    Campo<db::TWordField>(tipos, u"palavra");
    Campo<db::TBooleanField>(tipos, u"logico");
    Campo<db::TFloatField>(tipos, u"real");
    Campo<db::TCurrencyField>(tipos, u"dinheiro");
    Campo<db::TBCDField>(tipos, u"bcd");
    Campo<db::TDateTimeField>(tipos, u"data");
    Campo<db::TLargeintField>(tipos, u"grande");
    Campo<db::TBlobField>(tipos, u"blob");
    Campo<db::TMemoField>(tipos, u"memo");
    Campo<db::TBlobField>(tipos, u"imagem", db::TFieldType::ftGraphic);

    lista = NovoDataSet(u"LISTA");
    nome = Campo<db::TStringField>(lista, u"nome", 15);
    qtd = Campo<db::TIntegerField>(lista, u"qtd");
    dobro = Campo<db::TIntegerField>(lista, u"dobro");
    dobro->SetCalculated(true);
    // Every run of the handler bumps calculos. When qtd is null the handler writes nothing to
    // dobro, so the third item gets no doubled value.
    lista->OnCalcFields = [this](db::TDataSet*) {
      ++calculos;
      if (!qtd->IsNull()) dobro->SetAsInteger(2 * qtd->AsInteger());
    };
    tipos->Open();
    lista->Open();
  }

  // TIPOS gets two records: one holding an extreme or awkward value of each kind, and one left all
  // null. LISTA gets five items, "item 0" to "item 4", with qtd equal to i*10; item 2 keeps a null
  // qtd. For example, item 1 has qtd 10, and its dobro is calculated as 20.
  void Preencher() {
    tipos->Append();
    tipos->FieldByName(u"texto")->SetAsString("Espada \xE9pica");
    tipos->FieldByName(u"inteiro")->SetAsInteger(INT32_MIN);
    tipos->FieldByName(u"pequeno")->SetAsInteger(-32768);
    tipos->FieldByName(u"palavra")->SetAsInteger(65535);
    tipos->FieldByName(u"logico")->SetAsBoolean(true);
    tipos->FieldByName(u"real")->SetAsFloat(-0.1);
    tipos->FieldByName(u"dinheiro")->SetAsFloat(1234.5678);
    static_cast<db::TBCDField*>(tipos->FieldByName(u"bcd"))->SetAsCurrency(-99999999);
    static_cast<db::TDateTimeField*>(tipos->FieldByName(u"data"))->SetAsDateTime(45000.75);
    static_cast<db::TLargeintField*>(tipos->FieldByName(u"grande"))->SetAsLargeInt(INT64_MAX);
    tipos->FieldByName(u"blob")->SetAsString(std::string("\x00\x01\xFF", 3));
    tipos->FieldByName(u"memo")->SetAsString("linha 1\r\nlinha 2");
    tipos->FieldByName(u"imagem")->SetAsString("");  // empty, which is not null
    tipos->Post();
    tipos->Append();  // a second record: every value null
    tipos->Post();

    for (int i = 0; i < 5; ++i) {
      lista->Append();
      nome->SetAsString("item " + std::to_string(i));
      if (i != 2) qtd->SetAsInteger(i * 10);
      lista->Post();
    }
  }

  TZARPDataSet* tipos = nullptr;
  TZARPDataSet* lista = nullptr;
  db::TStringField* nome = nullptr;
  db::TIntegerField* qtd = nullptr;
  db::TIntegerField* dobro = nullptr;
  int calculos = 0;
};

// Registros turns each record into one string and is compared as a whole. Saving the loaded copy
// must give the very bytes that were loaded, so a round trip neither adds nor loses anything, and
// it must raise no message box.
TEST(RoundTrip, EveryEncodableKindComesBackInOrder) {
  FichaCompleta origem;
  origem.Preencher();
  Bytes salvo = Salvar(origem);

  FichaCompleta destino;
  Carregar(destino, salvo);
  EXPECT_EQ(Registros(*destino.tipos), Registros(*origem.tipos));
  EXPECT_EQ(Registros(*destino.lista), Registros(*origem.lista));
  destino.tipos->First();
  // The three bytes include a zero and 0xFF, so the blob must come back whole rather than cut at
  // the zero.
  EXPECT_TRUE(destino.tipos->FieldByName(u"blob")->AsString() == std::string("\x00\x01\xFF", 3));
  EXPECT_FALSE(destino.tipos->FieldByName(u"imagem")->IsNull());
  destino.tipos->Next();
  EXPECT_TRUE(destino.tipos->FieldByName(u"blob")->IsNull());  // null stays null, not empty
  EXPECT_EQ(Salvar(destino), salvo);
  EXPECT_TRUE(Caixas().Messages().empty());
}

// The search for "dobro" ends one char short with std::end(...) - 1 so the string literal's
// terminating zero is left out. Not finding the name shows the calculated column is never written.
// After loading, the second item (qtd 10) reads dobro 20, so the handler must have run during the
// load.
TEST(RoundTrip, CalculatedFieldsAreRecomputedNotRead) {
  FichaCompleta origem;
  origem.Preencher();
  Bytes salvo = Salvar(origem);
  EXPECT_EQ(std::search(salvo.begin(), salvo.end(), std::begin("dobro"), std::end("dobro") - 1),
            salvo.end());

  FichaCompleta destino;
  Carregar(destino, salvo);
  destino.lista->First();
  destino.lista->Next();
  EXPECT_EQ(destino.dobro->AsInteger(), 20);
}

// The source's cursor sits on its first item. Even so, the loaded copy ends in browse state on
// RecNo 4, "item 4", the last of the five.
TEST(RoundTrip, TheLastLoadedRecordIsCurrentInBrowseState) {
  FichaCompleta origem;
  origem.Preencher();
  origem.lista->First();
  FichaCompleta destino;
  Carregar(destino, Salvar(origem));
  EXPECT_EQ(destino.lista->State(), db::TDataSetState::dsBrowse);
  EXPECT_EQ(destino.lista->RecNo(), 4);
  EXPECT_EQ(destino.nome->AsString(), "item 4");
}

// The source holds one LISTA record and an open but empty TIPOS. The destination already holds two
// TIPOS records and five items. After the load only the source's records remain, so a load
// replaces what was there rather than adding to it.
TEST(RoundTrip, LoadingReplacesWhatWasThereAndEmptiesUnnamedDatasets) {
  FichaCompleta origem;
  origem.lista->Append();
  origem.nome->SetAsString("novo");
  origem.lista->Post();
  FichaCompleta destino;
  destino.Preencher();
  Carregar(destino, Salvar(origem));  // TIPOS is the short section
  EXPECT_EQ(destino.tipos->RecordCount(), 0);
  EXPECT_EQ(Registros(*destino.lista), std::vector<std::string>{"novo|<null>"});
}

// --- Matching by name ---------------------------------------------------------------------------

class Matching : public ::testing::Test {
 protected:
  // DADOS pairs two plain fields (Valor, texto) with a calculated one and a lookup one. OUTRO is a
  // plain component owned by the sheet, so a section bearing its name matches a component that is
  // not a dataset. Messages are cleared in both SetUp and TearDown so each test counts only its
  // own boxes.
  void SetUp() override {
    Caixas().ClearMessages();
    dados = ficha.NovoDataSet(u"DADOS");
    valor = ficha.Campo<db::TIntegerField>(dados, u"Valor");
    texto = ficha.Campo<db::TStringField>(dados, u"texto", 10);
    calc = ficha.Campo<db::TIntegerField>(dados, u"calc");
    calc->SetCalculated(true);
    busca = ficha.Campo<db::TStringField>(dados, u"busca", 10);
    busca->SetFieldKind(db::TFieldKind::fkLookup);
    outro = new rt::TComponent(&ficha);
    outro->SetName(u"OUTRO");
    dados->Open();
  }
  void TearDown() override { Caixas().ClearMessages(); }

  std::vector<std::u16string> Mensagens() {
    std::vector<std::u16string> out;
    for (auto& m : Caixas().Messages()) out.push_back(m.Text);
    return out;
  }

  Ficha ficha;
  TZARPDataSet* dados = nullptr;
  db::TIntegerField* valor = nullptr;
  db::TStringField* texto = nullptr;
  db::TIntegerField* calc = nullptr;
  db::TStringField* busca = nullptr;
  rt::TComponent* outro = nullptr;
};

// Each section is written as its name, a column count, the columns, a record count, the values,
// and a record number. Only the last section names DADOS, so a valid load must read past the
// earlier four sections and keep only its one record, 9.
TEST_F(Matching, SectionsOfUnknownOrOtherComponentsAreReadAndDropped) {
  Escritor e;
  e.Str("NINGUEM").I32(1).Coluna("x", 256).I32(2).Texto("a").Texto("b").I32(1);
  e.Str("OUTRO").I32(1).Coluna("Valor", 3).I32(1).Int(5).I32(0);
  e.Str("").I32(0).I32(3).I32(2);             // no name, no columns
  // The record number -1 comes with zero records, so it selects nothing.
  e.Str("DADOSTEXTO").I32(0).I32(0).I32(-1);  // a field's component name
  e.Str("DADOS").I32(1).Coluna("Valor", 3).I32(1).Int(9).I32(0);
  Carregar(ficha, e.bytes);
  EXPECT_EQ(Registros(*dados), std::vector<std::string>{"9|<null>"});
  EXPECT_TRUE(Mensagens().empty());
}

// "dados", "VALOR" and "TeXtO" each find their targets even though the sheet spells them DADOS,
// Valor and texto.
TEST_F(Matching, NamesMatchWhateverTheirCase) {
  Escritor e;
  e.Str("dados").I32(2).Coluna("VALOR", 3).Coluna("TeXtO", 256).I32(1).Int(1).Texto("um").I32(0);
  Carregar(ficha, e.bytes);
  EXPECT_EQ(Registros(*dados), std::vector<std::string>{"1|um"});
}

// The third column's value is written raw (U8, then I64) in the first record and as a null in the
// second. Both are read past, because texto still lands. Valor has no column, so it keeps the null
// the insert gave it.
TEST_F(Matching, UnknownColumnsAreSkippedAndUnnamedFieldsKeepWhatInsertGave) {
  Escritor e;
  e.Str("DADOS").I32(3).Coluna("sumiu", 256).Coluna("texto", 256).Coluna("antigo", 5);
  e.I32(2);
  e.Texto("lixo").Texto("a").U8(1).I64(0);
  e.Texto("mais lixo").Texto("b").Nulo();
  e.I32(1);
  Carregar(ficha, e.bytes);
  EXPECT_EQ(Registros(*dados), (std::vector<std::string>{"<null>|a", "<null>|b"}));
}

// "not a number" goes to the calculated column yet raises no conversion error, which shows the
// value is read but never assigned. The lookup field busca stays null.
TEST_F(Matching, CalculatedAndLookupColumnsAreReadButNotAssignedAndRaiseNothing) {
  Escritor e;
  e.Str("DADOS").I32(3).Coluna("calc", 256).Coluna("busca", 256).Coluna("valor", 3);
  e.I32(1).Texto("not a number").Texto("x").Int(4).I32(0);
  Carregar(ficha, e.bytes);
  EXPECT_EQ(Registros(*dados), std::vector<std::string>{"4|<null>"});
  EXPECT_TRUE(Mensagens().empty());
  EXPECT_TRUE(busca->IsNull());
}

// Valor accepts -999 to 999. "1000" is out of range and "doze" is not a number, so both are
// refused. Each refused record is still appended, with Valor left null, and gets one error box.
// The box names Valor as the dataset spells it, not as the column's "VALOR".
TEST_F(Matching, ARefusedValueIsShownOncePerRecordNamingTheFieldAsTheDatasetSpellsIt) {
  valor->SetMinValue(-999);
  valor->SetMaxValue(999);
  // The column says 256: the texts convert when they are assigned, or fail to.
  Escritor f;
  f.Str("DADOS").I32(2).Coluna("VALOR", 256).Coluna("texto", 256).I32(3);
  f.Texto("1000").Texto("a").Texto("5").Texto("b").Texto("doze").Texto("c").I32(2);
  Carregar(ficha, f.bytes);

  EXPECT_EQ(Registros(*dados), (std::vector<std::string>{"<null>|a", "5|b", "<null>|c"}));
  auto m = Mensagens();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0],
            u"Carregando field Valor: 1000 is not a valid value for field 'Valor'. The allowed "
            u"range is -999 to 999");
  EXPECT_EQ(m[1].rfind(u"Carregando field Valor: ", 0), 0u);
  EXPECT_EQ(Caixas().Messages()[0].Type, ui::TMsgDlgType::mtError);
}

// A second section naming DADOS, and then an empty one, add to the records already loaded rather
// than clearing them first.
TEST_F(Matching, TwoSectionsOfOneDatasetAppend) {
  Escritor e;
  e.Str("DADOS").I32(1).Coluna("valor", 3).I32(2).Int(1).Int(2).I32(1);
  e.Str("DADOS").I32(1).Coluna("valor", 3).I32(1).Int(3).I32(0);
  e.SecaoVazia("DADOS");
  Carregar(ficha, e.bytes);
  EXPECT_EQ(Registros(*dados), (std::vector<std::string>{"1|<null>", "2|<null>", "3|<null>"}));
}

// Record number 0 makes the first record (valor 1) current, so the number counts from zero.
TEST_F(Matching, TheSectionsRecordNumberPicksTheCurrentRecord) {
  Escritor e;
  e.Str("DADOS").I32(1).Coluna("valor", 3).I32(3).Int(1).Int(2).Int(3).I32(0);
  Carregar(ficha, e.bytes);
  EXPECT_EQ(valor->AsInteger(), 1);
}

// The number is past the end, so the load falls back to the last record, 3, instead of failing or
// leaving the dataset empty.
TEST_F(Matching, ARecordNumberPastTheEndLeavesTheLastRecordCurrent) {
  Escritor e;
  e.Str("DADOS").I32(1).Coluna("valor", 3).I32(3).Int(1).Int(2).Int(3).I32(1000000);
  Carregar(ficha, e.bytes);
  EXPECT_FALSE(dados->IsEmpty());
  EXPECT_EQ(valor->AsInteger(), 3);
}

// The EDatabaseError leaves CarregarDataSets. Controls are re-enabled on the way out even so.
TEST_F(Matching, AClosedDatasetNamedByTheStreamEndsTheLoad) {
  dados->Close();
  Escritor e;
  e.SecaoVazia("DADOS");
  auto s = Stream(e.bytes);
  EXPECT_THROW(CarregarDataSets(ficha, s.Get()), db::EDatabaseError);
  EXPECT_FALSE(dados->ControlsDisabled());
}

// --- Saving -------------------------------------------------------------------------------------

class Salvando : public ::testing::Test {
 protected:
  // A holds n = 1, 2 and 3; B is open and empty. Both tests and saves rely on A being declared
  // before B.
  void SetUp() override {
    a = ficha.NovoDataSet(u"A");
    n = ficha.Campo<db::TIntegerField>(a, u"n");
    b = ficha.NovoDataSet(u"B");
    ficha.Campo<db::TStringField>(b, u"s", 5);
    a->Open();
    b->Open();
    for (int i = 1; i <= 3; ++i) {
      a->Append();
      n->SetAsInteger(i);
      a->Post();
    }
  }
  Ficha ficha;
  TZARPDataSet* a = nullptr;
  TZARPDataSet* b = nullptr;
  db::TIntegerField* n = nullptr;
};

// A closed B adds no bytes at all. An open, empty B adds only the short section, and it comes
// after A's bytes.
TEST_F(Salvando, ClosedDatasetsWriteNothingAndEmptyOnesTheShortSection) {
  b->Close();
  Bytes soA = Salvar(ficha);
  b->Open();
  Bytes ambos = Salvar(ficha);
  Bytes esperado = Escritor().Anexar(soA).SecaoVazia("B").bytes;
  EXPECT_EQ(ambos, esperado);
}

// PLAIN is a plain component, not a dataset, so its name never reaches the stream.
TEST_F(Salvando, OnlyHostBoundDatasetsTakePart) {
  auto* plain = new rt::TComponent(&ficha);
  plain->SetName(u"PLAIN");
  Bytes antes = Salvar(ficha);
  EXPECT_EQ(std::search(antes.begin(), antes.end(), std::begin("PLAIN"), std::end("PLAIN") - 1),
            antes.end());
}

// Saving posts the pending edit before it writes, so 100 is both saved and left in the dataset,
// which is back in browse.
TEST_F(Salvando, APendingEditIsPostedAndSaved) {
  a->First();
  a->Edit();
  n->SetAsInteger(100);
  Bytes salvo = Salvar(ficha);
  EXPECT_EQ(a->State(), db::TDataSetState::dsBrowse);
  Ficha outra;
  TZARPDataSet* c = outra.NovoDataSet(u"A");
  outra.Campo<db::TIntegerField>(c, u"n");
  c->Open();
  Carregar(outra, salvo);
  EXPECT_EQ(Registros(*c), (std::vector<std::string>{"100", "2", "3"}));
}

TEST_F(Salvando, APendingInsertIsPostedToo) {
  a->Append();
  n->SetAsInteger(4);
  Salvar(ficha);
  EXPECT_EQ(a->RecordCount(), 4);
}

TEST_F(Salvando, TheCursorStaysOnItsRecordAndTwoSavesAreIdentical) {
  a->First();
  a->Next();
  Bytes um = Salvar(ficha);
  EXPECT_EQ(n->AsInteger(), 2);
  Bytes dois = Salvar(ficha);
  EXPECT_EQ(um, dois);
  EXPECT_EQ(n->AsInteger(), 2);
}

// The failing BeforePost stops the save before a single byte is written. The handler is removed
// before Cancel so the dataset can leave edit state.
TEST_F(Salvando, AFailingPostEndsTheSaveBeforeTheDatasetIsWritten) {
  a->BeforePost = [](db::TDataSet*) { throw db::EDatabaseError(u"no"); };
  a->Edit();
  auto s = Stream();
  EXPECT_THROW(SalvarDataSets(ficha, s.Get()), db::EDatabaseError);
  EXPECT_TRUE(s->Bytes().empty());
  a->BeforePost = nullptr;
  a->Cancel();
}

// 2 + 1 + 3 + 1 + 6 = 13 writes succeed, and the next one, the record count, fails. Afterwards the
// stream's position equals its length, not the placeholder's spot. The cursor is back on n = 2 and
// controls are enabled.
TEST_F(Salvando, AFailingWriteOfTheCountPutsTheStreamBackAndTheCursorToo) {
  a->First();
  a->Next();
  auto s = rt::MakeCounted<StreamEspiao>();
  // A: name (2 writes), count, column (3 writes), placeholder, 3 x 2 values; then the count.
  s->falharNaEscrita = 2 + 1 + 3 + 1 + 6;
  EXPECT_THROW(SalvarDataSets(ficha, s.Get()), std::runtime_error);
  EXPECT_EQ(s->GetPosition(), static_cast<int64_t>(s->Bytes().size()));
  EXPECT_EQ(n->AsInteger(), 2);
  EXPECT_FALSE(a->ControlsDisabled());
}

// By the tally above, A's name, count, column and placeholder take seven writes, so a failure
// after nine writes lands among the record values. The cursor is restored to the last record even
// though the walk had moved it.
TEST_F(Salvando, AFailingWriteInsideTheRecordsPutsTheCursorBack) {
  a->Last();
  auto s = rt::MakeCounted<StreamEspiao>();
  s->falharNaEscrita = 9;
  EXPECT_THROW(SalvarDataSets(ficha, s.Get()), std::runtime_error);
  EXPECT_EQ(n->AsInteger(), 3);
  EXPECT_FALSE(a->ControlsDisabled());
  EXPECT_EQ(a->State(), db::TDataSetState::dsBrowse);
}

// --- Clearing, read-only and bound controls -----------------------------------------------------

TEST_F(Salvando, ClearingDiscardsAPendingEditAndLeavesClosedDatasetsClosed) {
  // The edit to 100 is dropped, not posted: A stays open and is left with no records. B was closed
  // and is not opened.
  b->Close();
  a->Edit();
  n->SetAsInteger(100);
  EsvaziarDataSets(ficha);
  EXPECT_TRUE(a->Active());
  EXPECT_EQ(a->RecordCount(), 0);
  EXPECT_FALSE(b->Active());
}

// Read-only does not block clearing or loading. The flag survives both, and a user's Edit is still
// refused.
TEST_F(Salvando, AReadOnlySheetLoadsAndClearsAndStaysReadOnly) {
  Bytes salvo = Salvar(ficha);
  a->SetSomenteLeitura(true);
  b->SetSomenteLeitura(true);
  EsvaziarDataSets(ficha);
  EXPECT_EQ(a->RecordCount(), 0);
  Carregar(ficha, salvo);
  EXPECT_EQ(Registros(*a), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(a->SomenteLeitura());
  EXPECT_TRUE(b->SomenteLeitura());
  EXPECT_THROW(a->Edit(), EZARPSomenteLeitura);
}

// The link counts every data change its control hears. Its data source is set after the field
// name.
TEST_F(Salvando, BoundControlsHearNothingPerRecord) {
  db::TDataSource fonte(nullptr);
  fonte.SetDataSet(a);
  db::TFieldDataLink link;
  int mudancas = 0;
  link.OnDataChange = [&] { ++mudancas; };
  link.SetFieldName(u"n");
  link.SetDataSource(&fonte);

  for (int i = 4; i <= 100; ++i) {
    a->Append();
    n->SetAsInteger(i);
    a->Post();
  }
  // The appends above were not suspended, so each of the 97 new records reached the control.
  ASSERT_GT(mudancas, 100);  // unsuspended, every change reaches the control
  mudancas = 0;
  Bytes salvo = Salvar(ficha);
  // A save or load of 100 records reaches the control no more than a couple of times, which shows
  // controls are suspended for the whole walk rather than told about each record.
  EXPECT_LE(mudancas, 2);
  mudancas = 0;
  Carregar(ficha, salvo);
  EXPECT_LE(mudancas, 4);
  EXPECT_EQ(a->RecordCount(), 100);
  link.SetDataSource(nullptr);
}

// --- Direct appends -----------------------------------------------------------------------------

// A table that a load fills straight into its storage (no handler hears an insert or a post),
// beside the same table with a handler, which a load fills by inserting and posting each record:
// both must end with the same records, messages and notices.
class TabelaContada : public TZARPDataSet {
 public:
  using TZARPDataSet::TZARPDataSet;
  // The table opts into direct appends whenever CondicoesAnexoDireto allows them. Overriding
  // NotificarOwner counts the notices that both load paths must send.
  bool PodeAnexarDireto(const std::vector<db::TField*>& campos) override {
    return CondicoesAnexoDireto(campos);
  }
  void NotificarOwner() override { ++avisos; }
  int avisos = 0;
};

class FichaDireta : public Ficha {
 public:
  // T's fields all have cuts or ranges to enforce. curto keeps 3 chars, longo 9000, n 0 to 99, and
  // p is a smallint. An AfterPost handler, even an empty one, makes PodeAnexarDireto answer false
  // (checked below), which forces the insert-and-post path.
  explicit FichaDireta(bool comHandler) {
    t = new TabelaContada(this);
    t->SetName(u"T");
    curto = Campo<db::TStringField>(t, u"curto", 3);
    longo = Campo<db::TStringField>(t, u"longo", 9000);  // past the field's own cut
    n = Campo<db::TIntegerField>(t, u"n");
    n->SetMinValue(0);
    n->SetMaxValue(99);
    p = Campo<db::TSmallintField>(t, u"p");
    if (comHandler) t->AfterPost = [](db::TDataSet*) {};
    t->Open();
  }
  TabelaContada* t = nullptr;
  db::TStringField* curto = nullptr;
  db::TStringField* longo = nullptr;
  db::TIntegerField* n = nullptr;
  db::TSmallintField* p = nullptr;
};

// The defaulted == compares every member, so both load paths must agree on records, messages,
// notices, RecNo and insert count.
struct TCarga {
  std::vector<std::string> registros;
  std::vector<std::u16string> mensagens;
  int avisos = 0, recNo = 0, inseridos = 0;
  bool operator==(const TCarga&) const = default;
};

// Message boxes are cleared before and after the load, so each result holds only the boxes raised
// by this one load. Every load must end in browse state.
TCarga CarregarEm(FichaDireta& ficha, const Bytes& bytes) {
  Caixas().ClearMessages();
  Carregar(ficha, bytes);
  TCarga c;
  c.recNo = ficha.t->RecNo();
  c.avisos = ficha.t->avisos;
  c.inseridos = ficha.t->RegistrosInseridos();
  c.registros = Registros(*ficha.t);
  for (auto& m : Caixas().Messages()) c.mensagens.push_back(m.Text);
  Caixas().ClearMessages();
  EXPECT_EQ(ficha.t->State(), db::TDataSetState::dsBrowse);
  return c;
}

// The row is curto, LONGO, n, N, p and sobra. In record 0, 123456 is cut to "123", LONGO keeps
// 9000 of the 10000 chars, N's "12" replaces n's 50, and "x" goes nowhere. In record 1, "um\0dois"
// stops at "um". N's "100" is refused, so n keeps 5; p's 70000 is refused and stays null. In
// record 2, "doze" is refused. In record 3, N's null wins over n's 99, and "" stays empty, not
// null.
TEST(DirectAppends, CheckAndCutEveryValueAsTheInsertAndPostPathDoes) {
  const std::string dezMil(10000, 'x');
  Escritor e;
  // Columns: an integer column for a text field, two of one name (the second wins), and one that
  // names no field.
  e.Str("T").I32(6).Coluna("curto", 3).Coluna("LONGO", 256).Coluna("n", 3).Coluna("N", 256);
  e.Coluna("p", 3).Coluna("sobra", 256).I32(4);
  e.Int(123456).Texto(dezMil).Int(50).Texto("12").Int(-5).Texto("x");
  e.Nulo().Texto(std::string("um\0dois", 7)).Int(5).Texto("100").Int(70000).Texto("y");
  e.Int(7).Nulo().Nulo().Texto("doze").Nulo().Nulo();
  e.Int(0).Texto("").Int(99).Nulo().Int(-32768).Texto("w");
  e.I32(1);

  FichaDireta direta(false), lenta(true);
  {
    // Both tables are asked with controls disabled, as during a load, and only the handler tells
    // them apart.
    direta.t->DisableControls();
    std::vector<db::TField*> campos{direta.curto, direta.n};
    EXPECT_TRUE(direta.t->PodeAnexarDireto(campos));
    lenta.t->DisableControls();
    EXPECT_FALSE(lenta.t->PodeAnexarDireto(campos));
    direta.t->EnableControls();
    lenta.t->EnableControls();
  }
  const TCarga a = CarregarEm(direta, e.bytes);
  const TCarga b = CarregarEm(lenta, e.bytes);
  EXPECT_EQ(a, b);

  // Texts cut at Size (the field's own cut up to 8192, the dataset's past it) and at a zero
  // byte; numbers converted; refused values reported and left as the insert gave them.
  ASSERT_EQ(a.registros.size(), 4u);
  EXPECT_EQ(a.registros[0], "123|" + std::string(9000, 'x') + "|12|-5");
  EXPECT_EQ(a.registros[1], "<null>|um|5|<null>");
  EXPECT_EQ(a.registros[2], "7|<null>|<null>|<null>");
  EXPECT_EQ(a.registros[3], "0||<null>|-32768");
  ASSERT_EQ(a.mensagens.size(), 3u);
  EXPECT_EQ(a.mensagens[0].rfind(u"Carregando field n: 100 is not a valid value for field 'n'", 0),
            0u);
  EXPECT_EQ(a.mensagens[1].rfind(u"Carregando field p: 70000 is not a valid value", 0), 0u);
  EXPECT_EQ(a.mensagens[2].rfind(u"Carregando field n: ", 0), 0u);
  // One insert notice per record; the section's record number is current.
  EXPECT_EQ(a.avisos, 4);
  EXPECT_EQ(a.inseridos, 4);
  EXPECT_EQ(a.recNo, 1);

  // Loading again (a load clears first) reuses the storage and gives the same.
  EXPECT_EQ(CarregarEm(direta, e.bytes).registros, a.registros);
}

// Columns that all go straight to their fields (texts to text fields, whole numbers to integer
// fields, in another order than the fields' and with one that names no field) are read in place;
// the records, messages and notices are still those of inserting and posting, whether a record
// lies inside one of the reader's blocks, straddles two, or holds a text too long to hold in hand.
TEST(DirectAppends, RecordsReadInPlaceGiveWhatInsertingAndPostingGives) {
  // The columns come in another order than the fields. In record 3 (3 % 7 == 3), p is null, longo
  // is "longo 3---" and curto is "ccc". Record 0 is refused twice, for p's 70000 and for n's 100.
  Escritor e;
  e.Str("T").I32(5).Coluna("p", 3).Coluna("sobra", 256).Coluna("longo", 256).Coluna("n", 3);
  e.Coluna("curto", 256);
  const int kRegistros = 3000;
  e.I32(kRegistros);
  for (int i = 0; i < kRegistros; ++i) {
    if (i % 7 == 3)
      e.Nulo();
    else
      e.Int(i % 101 == 0 ? 70000 : i - 1500);  // past a smallint now and then
    if (i == 1000)
      e.Texto(std::string(200000, 's'));  // more than a block, less than what is held in hand
    else if (i == 2000)
      e.Texto(std::string(1100000, 'S'));  // more than is ever held in hand
    else
      e.Texto(std::string(static_cast<size_t>(i % 13), 'z'));
    if (i == 1500)
      e.Texto(std::string(70000, 'L'));  // cut at the field's Size
    else if (i % 11 == 0)
      e.Nulo();
    else
      e.Texto("longo " + std::to_string(i) + std::string(static_cast<size_t>(i % 40), '-'));
    e.Int(i % 97 == 0 ? 100 : i % 100);  // 100 is refused
    e.Texto(i % 5 == 0 ? std::string("a\0b", 3) : std::string(static_cast<size_t>(i % 6), 'c'));
  }
  // The section's record number is the last index, 2999, and RecNo must match it.
  e.I32(kRegistros - 1);

  FichaDireta direta(false), lenta(true);
  const TCarga a = CarregarEm(direta, e.bytes);
  const TCarga b = CarregarEm(lenta, e.bytes);
  EXPECT_EQ(a, b);
  ASSERT_EQ(a.registros.size(), static_cast<size_t>(kRegistros));
  EXPECT_EQ(a.registros[3], "ccc|longo 3---|3|<null>");
  EXPECT_EQ(a.registros[5], "a|longo 5-----|5|-1495");
  EXPECT_EQ(a.registros[11], "ccc|<null>|11|-1489");
  EXPECT_EQ(a.registros[97], "c|longo 97" + std::string(17, '-') + "|<null>|-1403");
  EXPECT_EQ(a.registros[1500], "a|" + std::string(9000, 'L') + "|0|0");
  // 31 refused numbers of n, 30 of p (those of the records whose p is null are not counted).
  size_t refusados = 0;
  // The tally adds one per i divisible by 97 (n's 100) and one per i divisible by 101 whose p was
  // not written as null.
  for (int i = 0; i < kRegistros; ++i) refusados += (i % 97 == 0) + (i % 101 == 0 && i % 7 != 3);
  EXPECT_EQ(a.mensagens.size(), refusados);
  EXPECT_EQ(a.avisos, kRegistros);
  EXPECT_EQ(a.recNo, kRegistros - 1);
}

// The table is made read-only after its only record was appended. NovoRegistroDireto is then
// refused with the same exception an insert gets, and neither a record nor a notice is added.
TEST(DirectAppends, AReadOnlyTableIsRefusedAsAnInsertRefusesIt) {
  FichaDireta ficha(false);
  ficha.t->Append();
  ficha.n->SetAsInteger(1);
  ficha.t->Post();
  ficha.t->SetSomenteLeitura(true);
  EXPECT_THROW(ficha.t->NovoRegistroDireto(), EZARPSomenteLeitura);
  EXPECT_EQ(ficha.t->avisos, 1);  // the append's only
  EXPECT_EQ(ficha.t->RecordCount(), 1);
}

}  // namespace
}  // namespace zarp::test
