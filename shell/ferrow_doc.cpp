#include "shell/ferrow_doc.h"

#include <algorithm>

#include "core/kept_dialog.h"
#include "core/parallel_rows.h"
#include "shell/ferrow_view.h"
#include "shell/recent_files.h"
#include "shell/file_new_wizard.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "core/value_dialogs.h"
#include "fileio/file_io.h"
#include "filters/blend.h"
#include "generate/frac_parms.h"
#include "platform/host.h"
#include "platform/read_guard.h"
#include "platform/profile.h"
#include "shading/light_parms.h"
#include "texture/geoid.h"

namespace {

bool g_firstDocument = true;
constexpr uint32_t kNewTexture = 0x00CDCD9F;
constexpr int kMaxUndoLevels = 32;
constexpr int kFadeToPriorHelp = 417;

}  // namespace

void FerrowDoc::ResetFirstDocument() { g_firstDocument = true; }

namespace {

// The amount Fade to Prior keeps (0.5 at program start), held as a float. Its title names the step
// it fades, so each run fills a dialog and titles it.
core::KeptDialog<SingleValEntryDlg>& FadeValues() {
  static core::KeptDialog<SingleValEntryDlg> kept("Fade to Prior", "amount (0-1):", 0.5f, kFadeToPriorHelp);
  return kept;
}

}  // namespace

FerrowDoc::FerrowDoc() {
  geoid_ = std::make_unique<CGeoid>();
  light_ = std::make_unique<LightParms>();
  fracParms_ = std::make_unique<FracParms>();
  // The lighting must exist before the first surface is sized: sizing hands it the surface.
  surface_ = std::make_unique<SurfMap>(this);
  surface_->SetSize(32, 32);
  geoid_->SetDefaults();
}

FerrowDoc::~FerrowDoc() { undo_.Clear(); }

void FerrowDoc::SetPathName(const std::string& path) { SetDocumentFile(path, path); }

void FerrowDoc::SetDocumentFile(const std::string& path, const std::string& title) {
  pathName_ = path;
  SetTitle(title);
}

void FerrowDoc::SurfaceImported(const std::string& title) {
  SetDocumentFile({}, title.empty() ? title_ : title);
  modified_ = true;
}

void FerrowDoc::SetTitle(const std::string& title) {
  title_ = title;
  if (titleListener_) titleListener_();
}

void FerrowDoc::GetFracParms(FracParms& out) const { out = *fracParms_; }

void FerrowDoc::SetFracParms(const FracParms& parms) { *fracParms_ = parms; }

void FerrowDoc::AddView(FerrowView* view) {
  if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void FerrowDoc::RemoveView(FerrowView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
  if (context_.view == view) context_.view = GetFirstViewModel();
}

void FerrowDoc::UpdateAllViews(int hint) {
  for (FerrowView* v : views_) v->OnUpdate(hint);
}

DocContext& FerrowDoc::GetContext() {
  context_.surface = surface_.get();
  context_.view = GetFirstViewModel();
  context_.doc = this;
  return context_;
}

LightParms* FerrowDoc::GetLightParms() { return light_.get(); }

double FerrowDoc::GetSeaLevel() { return GetLightParms()->GetSeaLevel(); }

void FerrowDoc::SetUndoCapacity(int n) {
  n = std::clamp(n, 1, kMaxUndoLevels);
  if (n == undo_.GetCapacity()) return;
  undo_.Clear();
  undo_.SetCapacity(n);
}

bool FerrowDoc::NewFromProfile(int& width, int& height) {
  auto& profile = platform::GetProfile();
  width = profile.GetInt("Map", "XSize", 512);
  height = profile.GetInt("Map", "YSize", 512);
  double left = profile.GetInt("Map", "Left", -1000) * 0.001;
  double right = profile.GetInt("Map", "Right", 1000) * 0.001;
  double top = profile.GetInt("Map", "Top", 1000) * 0.001;
  double bottom = profile.GetInt("Map", "Bottom", -1000) * 0.001;
  surface_->SetEdges(left, right, top, bottom);
  int undoSize = profile.GetInt("Map", "UndoSize", 8);
  if (undoSize != undo_.GetCapacity()) {
    undo_.Clear();
    if (undoSize >= 0 && undoSize <= kMaxUndoLevels) undo_.SetCapacity(undoSize);
  }
  return true;
}

bool FerrowDoc::OnNewDocument() {
  int width = 0, height = 0;
  // The size asked for, as typed (the wizard's fields are unsigned), for the message.
  long long askedWidth = 0, askedHeight = 0;
  if (g_firstDocument) {
    NewFromProfile(width, height);
    askedWidth = width;
    askedHeight = height;
  } else {
    // Ask first: a cancelled wizard leaves the document, its undo list and its path alone.
    FileNewPageSize sizePage;
    FileNewPageEdges edgesPage;
    sizePage.width = static_cast<unsigned>(surface_->GetWidth());
    sizePage.height = static_cast<unsigned>(surface_->GetHeight());
    surface_->GetEdges(edgesPage.left, edgesPage.right, edgesPage.top, edgesPage.bottom);
    if (!RunFileNewWizard(sizePage, edgesPage)) return false;
    askedWidth = sizePage.width;
    askedHeight = sizePage.height;
    width = sizePage.width > static_cast<unsigned>(SurfMap::kMaxSide) ? 0 : static_cast<int>(sizePage.width);
    height = sizePage.height > static_cast<unsigned>(SurfMap::kMaxSide) ? 0 : static_cast<int>(sizePage.height);
    surface_->SetEdges(edgesPage.left, edgesPage.right, edgesPage.top, edgesPage.bottom);
    undo_.Clear();
  }
  modified_ = false;
  // A size the surface refuses leaves it at its size (cleared below) and says why.
  const std::string asked = std::to_string(askedWidth) + " x " + std::to_string(askedHeight);
  platform::ClearReadRefusal();
  const int rc = surface_->SetSize(width, height);
  if (rc == -1) {
    platform::AfxMessageBox("A surface of " + asked + " samples cannot be made:\neach side must be 1 to " +
                            std::to_string(SurfMap::kMaxSide) + " samples.");
  } else if (rc < 0) {
    const std::string why = platform::TakeReadRefusal();
    platform::AfxMessageBox("Not enough memory for a surface of " + asked + " samples." +
                            (why.empty() ? std::string() : "\nIt " + why + "."));
  }
  // A new surface is flat and has nothing selected.
  if (Selection* sel = surface_->GetSelection()) {
    sel->Clear();
    sel->SetActive(false);
  }
  if (float** rows = surface_->GetRows()) {
    const int w = surface_->GetWidth(), h = surface_->GetHeight();
    for (int y = 0; y < h; ++y) std::fill(rows[y], rows[y] + w, 0.0f);
  }
  surface_->SetMinMax(0.0f, 0.0f);
  if (VideoBuffer* tex = surface_->GetTexture()) tex->Fill(kNewTexture);
  SetDocumentFile({}, g_firstDocument ? "Untitled-1" : "Untitled");
  GetTherm().ClearCancel();
  UpdateAllViews(FerrowView::kHintRefresh);
  g_firstDocument = false;
  return true;
}

bool FerrowDoc::ApplyRead(FileOperations::ReadResult& result, OpenRoad road) {
  using Kind = FileOperations::ReadResult::Kind;
  if (result.Cancelled()) {
    RefreshViews();
    return false;
  }
  if (!result.Succeeded()) {
    std::string message = result.message;
    if (road == OpenRoad::Recent) {
      auto& list = GetRecentFileList();
      const auto& entries = list.Entries();
      auto it = std::find(entries.begin(), entries.end(), result.path);
      if (it != entries.end()) list.Remove(static_cast<int>(it - entries.begin()));
      message = (message.empty() ? "Unable to open file\n" + result.path : message) +
                "\nFile has been removed from MRU list";
    }
    if (!message.empty()) platform::AfxMessageBox(message);
    RefreshViews();
    return false;
  }
  GetRecentFileList().Add(result.path);
  // Undo never reaches across an open: what the list holds belongs to the surface before it (a
  // texture read may even have given the surface another size). A read blended through the
  // selection is itself an edit of the old surface, the one step Undo can take back.
  undo_.Clear();
  if (result.blended) PushUndo("Open", Undo::kWholeSurface);
  // The surface read becomes the document's; its old storage leaves with the result, before the
  // texture of the new one is computed.
  FileOperations::AdoptRead(*surface_, result);
  switch (result.kind) {
    case Kind::Heights:
      if (result.blended) {
        // The heights are no longer the file's: Save must not write them over it unasked.
        SetDocumentFile({}, title_);
        modified_ = true;
      } else {
        // Save may write the file again only when its writer makes the same kind of file: a
        // picture read as heights (a photo, a colour BMP) must not come back as a grey height map.
        SetDocumentFile(result.savesBack ? result.path : std::string(), result.path);
        modified_ = false;
      }
      break;
    case Kind::Texture:
      // The heights no longer come from one file: Save must ask where to write them.
      SetDocumentFile({}, result.path);
      modified_ = false;
      break;
    default:
      break;
  }
  RefreshViews();
  return true;
}

bool FerrowDoc::OnOpenDocument(const std::string& path) {
  FileOperations::ReadResult result = FileOperations::ReadFile(*surface_, path);
  return ApplyRead(result, OpenRoad::ByName);
}

bool FerrowDoc::OpenRecentFile(int index) {
  auto& list = GetRecentFileList();
  if (index < 0 || index >= list.GetSize()) return false;
  const std::string path = list[index];
  FileOperations::ReadResult result = FileOperations::ReadFile(*surface_, path);
  return ApplyRead(result, OpenRoad::Recent);
}

bool FerrowDoc::SaveModified() {
  if (!modified_) return true;
  const std::string name = title_.empty() ? std::string("Untitled") : title_;
  switch (platform::AfxMessageBox("Save changes to " + name + "?", platform::MessageButtons::YesNoCancel,
                                  platform::MessageIcon::Warning)) {
    case platform::IDYES: return DoSave(pathName_);
    case platform::IDNO: return true;
    default: return false;
  }
}

bool FerrowDoc::ApplyWrite(const FileOperations::WriteResult& result) {
  if (!result.Succeeded()) {
    if (!result.message.empty()) platform::AfxMessageBox(result.message);
    return false;
  }
  if (result.IsHeightsFile()) {
    SetDocumentFile(result.path, result.path);
    modified_ = false;
  }
  return true;
}

bool FerrowDoc::OnSaveDocument(const std::string& path) {
  const FileOperations::FileIO* writer = FileOperations::FindHeightsWriter(path);
  if (!writer) {
    platform::AfxMessageBox("Error Writing File\n" + path + "\nNo file type writes heights to files named like this");
    return false;
  }
  return ApplyWrite(FileOperations::WriteFile(*surface_, path, writer));
}

bool FerrowDoc::DoSave(const std::string& path) {
  if (path.empty() || !FileOperations::FindHeightsWriter(path)) return SaveAs() == 0;
  return OnSaveDocument(path);
}

int FerrowDoc::SaveAs() {
  FileOperations::OptionsText().clear();
  FileOperations::FileChoice choice = FileOperations::ChooseFileToSave();
  if (!choice.chosen) return 1;
  return ApplyWrite(FileOperations::WriteFile(*surface_, choice.path, choice.handler)) ? 0 : -1;
}

void FerrowDoc::PushUndo(const std::string& label, int kind) {
  modified_ = true;
  undo_.Push(std::make_unique<Undo::MapUndoBuffer>(*surface_, label, kind));
}

const SurfMap* FerrowDoc::GetUndoSnapshot() const {
  if (undo_.GetCapacity() == 0) return nullptr;
  auto* entry = dynamic_cast<Undo::MapUndoBuffer*>(undo_.GetCurrent());
  return entry ? entry->GetSnapshot() : nullptr;
}

void FerrowDoc::RestoreSnapshot(const Undo::MapUndoBuffer& entry) {
  if (const SurfMap* snap = entry.GetSnapshot()) surface_->Assign(*snap);
}

void FerrowDoc::RedrawViewRect(int left, int top, int right, int bottom) {
  if (FerrowView* v = GetFirstViewModel()) v->RedrawRect(left, top, right, bottom);
}

void FerrowDoc::RefreshViews() {
  GetTherm().ClearCancel();
  UpdateAllViews(FerrowView::kHintRefresh);
}

void FerrowDoc::RecomputeTextureAndRefresh() {
  GetTherm().ClearCancel();
  surface_->RecomputeTexture(true);
  GetTherm().ClearCancel();
  UpdateAllViews(FerrowView::kHintRefresh);
}

void FerrowDoc::OnFileOpen() {
  FileOperations::FileChoice choice = FileOperations::ChooseFileToOpen();
  if (!choice.chosen) {
    RefreshViews();
    return;
  }
  // Unsaved changes are offered for saving before a read replaces the heights or the texture
  // (which may give the surface another size), since the undo list goes with the open.
  const FileOperations::FileIO* reader = choice.handler ? choice.handler : FileOperations::FindReader(choice.path);
  FileTypeInfo info;
  if (reader) reader->GetInfo(info);
  if ((info.Ops & (ReadSurface | ReadTexture)) && !SaveModified()) return;
  FileOperations::ReadResult result = FileOperations::ReadFile(*surface_, choice.path, choice.handler);
  ApplyRead(result, OpenRoad::Dialog);
}

void FerrowDoc::OnFileSaveAs() {
  if (platform::GetHost().IsShiftDown()) {
    FileOperations::ShowFileTypeManager();
    return;
  }
  SaveAs();
}

void FerrowDoc::OnEditUndo() {
  if (undo_.GetCapacity() != 0) undo_.Undo();
  RefreshViews();
}

void FerrowDoc::OnEditRedo() {
  undo_.Redo();
  RefreshViews();
}

void FerrowDoc::OnUpdateEditUndo(CmdUI& ui) const {
  bool on = undo_.GetCapacity() >= 1 && undo_.GetUndoCount() > 0;
  ui.Enable(on);
  ui.SetText(on ? undo_.GetUndoMenuText() : std::string("&Undo\tCtrl+Z"));
}

void FerrowDoc::OnUpdateEditRedo(CmdUI& ui) const {
  bool on = undo_.GetCapacity() > 0 && undo_.GetRedoCount() > 0;
  ui.Enable(on);
  ui.SetText(on ? undo_.GetRedoMenuText() : std::string("&Redo\tCtrl+Y"));
}

const Undo::RegionUndoBuffer* FerrowDoc::GetUndoRegion() const {
  if (undo_.GetCapacity() == 0) return nullptr;
  auto* entry = dynamic_cast<Undo::RegionUndoBuffer*>(undo_.GetCurrent());
  return entry && entry->GetTarget() == surface_.get() ? entry : nullptr;
}

void FerrowDoc::OnUpdateFadeToPrior(CmdUI& ui) const {
  const SurfMap* snap = GetUndoSnapshot();
  bool on = (snap && snap->GetWidth() == surface_->GetWidth() && snap->GetHeight() == surface_->GetHeight() &&
             snap->HasStorage()) ||
            (GetUndoRegion() && surface_->HasStorage());
  ui.Enable(on);
  ui.SetText(on ? "&Fade to Prior (" + undo_.GetUndoName() + ")" : std::string("&Fade to Prior"));
}

void FerrowDoc::OnFadeToPrior() {
  const SurfMap* snap = GetUndoSnapshot();
  // After a stroke, whose entry keeps only the tiles it touched, the surface before it is put
  // together for the fade.
  std::unique_ptr<SurfMap> rebuilt;
  if (!snap) {
    if (const Undo::RegionUndoBuffer* region = GetUndoRegion()) rebuilt = region->MakePriorSurface();
    snap = rebuilt.get();
  }
  if (!snap) return;
  SingleValEntryDlg dlg = FadeValues().Fill();
  dlg.title = "Fade to Prior (" + undo_.GetUndoName() + ")";
  if (!FadeValues().Run(dlg, [](SingleValEntryDlg& d) { d.value = static_cast<float>(d.value); })) return;
  if (snap->GetWidth() != surface_->GetWidth() || snap->GetHeight() != surface_->GetHeight()) return;
  // The prior snapshot stays the current entry until the change is done.
  const float amount = static_cast<float>(dlg.value);
  RunSurfaceChange(GetContext(), "Fade to Prior", [snap, amount](SurfMap& surface) {
    // prior + amount (current - prior): the blend record's operation 0 with the prior as source.
    BlendParms parms;
    parms.strength = amount;
    return surface.HasStorage() && snap->HasStorage() ? BlendSurfaces(&surface, snap, &parms) : 0;
  });
}

void FerrowDoc::RedrawRect(int left, int top, int right, int bottom) { RedrawViewRect(left, top, right, bottom); }

SurfaceView* FerrowDoc::GetFirstView() { return GetFirstViewModel(); }

// Nothing of the document keeps the old storage: the lighting is handed the surface at each shading.
void FerrowDoc::SurfaceStorageChanged(SurfMap&) {}
