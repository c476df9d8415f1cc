// The host-bound dataset: read-only guard, owner notices and field definitions.
#include "dataset/ZARPDataSet.h"

#include <typeinfo>

#include "dataset/ZARPOwnerDatasets.h"

namespace zarp {

TZARPDataSet::TZARPDataSet(rt::TComponent* owner) : TZCustomDataSet(owner) {}

TZARPDataSet::~TZARPDataSet() {
  CloseForDestruction();
}

void TZARPDataSet::SetSomenteLeitura(bool value) {
  FSomenteLeitura = value;
  // Cancel is not guarded (only inserts, edits and deletes are), so it runs even when the flag has
  // just been set, and DoAfterCancel then notifies the owner.
  if (State() == db::TDataSetState::dsEdit || State() == db::TDataSetState::dsInsert) Cancel();
}

void TZARPDataSet::NotificarOwner() {
  // During a run of direct appends, the pointer saved at the run's start is used and no query is
  // made. If the owner offered no interface then, no notice is sent.
  if (FEmAnexoDireto) {
    if (FDonoDireto) FDonoDireto->NotificarAlteracao(this);
    return;
  }
  // Held only for the call, and released even when the owner's handler fails.
  if (rt::ComPtr<IZARPOwnerDatasets> dono = ConsultarDono()) dono->NotificarAlteracao(this);
}

rt::ComPtr<IZARPOwnerDatasets> TZARPDataSet::ConsultarDono() {
  rt::TComponent* owner = Owner();
  void* p = nullptr;
  // Any failed query, or a success that yields a null pointer, gives an empty reference.
  if (!owner || owner->QueryComponentInterface(IZARPOwnerDatasets::IID, &p) != rt::kOk || !p)
    return {};
  // Adopt takes over the reference the query returned instead of adding one.
  return rt::ComPtr<IZARPOwnerDatasets>::Adopt(static_cast<IZARPOwnerDatasets*>(p));
}

void TZARPDataSet::AbrirNormal() {
  SetActive(false);
  SetActive(true);
}

void TZARPDataSet::LimparDataSet() {
  SetActive(false);
  SetActive(true);
}

bool TZARPDataSet::PodeAnexarDireto(const std::vector<db::TField*>& campos) {
  // Only an exact TZARPDataSet passes. A subclass answers false unless it overrides this.
  return typeid(*this) == typeid(TZARPDataSet) && CondicoesAnexoDireto(campos);
}

bool TZARPDataSet::CondicoesAnexoDireto(const std::vector<db::TField*>& campos) {
  if (!Active() || State() != db::TDataSetState::dsBrowse || !ControlsDisabled() || !CanModify())
    return false;
  if (BeforeInsert || AfterInsert || BeforeScroll || AfterScroll || OnNewRecord || BeforePost ||
      AfterPost || OnPostError || OnCalcFields)
    return false;
  if (CalcFieldsSize() != 0 || BlobFieldCount() != 0) return false;
  // A required field anywhere in the dataset refuses, not only among `campos`.
  for (const db::TField* f : Fields())
    if (f->Required()) return false;
  for (const db::TField* f : campos)
    if (f->DataSet() != this || f->FieldKind() != db::TFieldKind::fkData || f->FieldNo() <= 0 ||
        f->OnChange || !f->CanPrepareValue())
      return false;
  return true;
}

void TZARPDataSet::NovoRegistroDireto() {
  // The guard runs first, so a read-only dataset refuses before any record is begun.
  Guard();
  IniciarRegistroDireto();
  if (!FEmAnexoDireto) {
    // The reference the query gave goes back at once: the owner outlives what it owns.
    FDonoDireto = ConsultarDono().Get();
    FEmAnexoDireto = true;
  }
  NotificarOwner();
}

void TZARPDataSet::FimAnexoDireto() {
  FEmAnexoDireto = false;
  FDonoDireto = nullptr;
}

// The guard runs before the event, so no Before handler runs for a refused operation.
void TZARPDataSet::DoBeforeInsert() {
  Guard();
  TZCustomDataSet::DoBeforeInsert();
}

void TZARPDataSet::DoBeforeEdit() {
  Guard();
  TZCustomDataSet::DoBeforeEdit();
}

void TZARPDataSet::DoBeforeDelete() {
  Guard();
  TZCustomDataSet::DoBeforeDelete();
}

// The owner hears of a change once the After handler has run. A post sends no notice.
void TZARPDataSet::DoAfterInsert() {
  TZCustomDataSet::DoAfterInsert();
  NotificarOwner();
}

void TZARPDataSet::DoAfterEdit() {
  TZCustomDataSet::DoAfterEdit();
  NotificarOwner();
}

void TZARPDataSet::DoAfterCancel() {
  TZCustomDataSet::DoAfterCancel();
  NotificarOwner();
}

void TZARPDataSet::DoAfterDelete() {
  TZCustomDataSet::DoAfterDelete();
  NotificarOwner();
}

void TZARPDataSet::InternalPost() {
  CheckRequiredFields();
  if (State() == db::TDataSetState::dsEdit)
    GravarEdicao();
  else
    GravarInsercao();
}

void TZARPDataSet::InternalOpen() {
  FimAnexoDireto();
  // A run left open by a failed loader is ended here, so a reopened dataset never uses an earlier
  // owner pointer.
  TZCustomDataSet::InternalOpen();
  // Set before the field definitions are built and the fields bound, so IsCursorOpen already
  // answers true during both.
  FAberto = true;
  InternalInitFieldDefs();
  BindFields(true);
}

void TZARPDataSet::InternalClose() {
  FimAnexoDireto();
  TZCustomDataSet::InternalClose();
  BindFields(false);
  FAberto = false;
}

void TZARPDataSet::InternalInitFieldDefs() {
  // Reset first: only data fields are counted, and a throw leaves a partial count.
  FCountCamposFisicos = 0;
  db::TFieldDefs& defs = FieldDefs();
  defs.BeginUpdate();
  try {
    defs.Clear();
    for (db::TField* f : Fields()) {
      if (f->FieldKind() != db::TFieldKind::fkData) continue;
      // Every definition gets precision 18, whatever its type.
      defs.Add(f->FieldName(), f->DataType(), f->Size())->SetPrecision(18);
      ++FCountCamposFisicos;
    }
  } catch (...) {
    // Balances BeginUpdate before the exception continues.
    defs.EndUpdate();
    throw;
  }
  defs.EndUpdate();
}

}  // namespace zarp
