// The one document: the surface and what lives with it for the program's lifetime.
//
// FerrowDoc owns the surface (SurfMap), the earth model (CGeoid), the lighting (LightParms), the
// fractal parameters, the undo list and the grid-overlay settings. It makes new surfaces (from
// the profile section "Map" the first time, through the "New File" wizard afterwards), connects
// the file roads to the file-type registry, carries out Undo, Redo and Fade to Prior, and hands
// every menu operation its DocContext. Its views are FerrowView models (not owned).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/command_ui.h"
#include "core/doc_context.h"
#include "core/doc_host.h"
#include "shell/grid_settings.h"
#include "core/surface_owner.h"
#include "core/undo.h"
#include "fileio/file_io.h"

class SurfMap;
class CGeoid;
class LightParms;
class FracParms;
class FerrowView;

class FerrowDoc : public DocHost {
 public:
  FerrowDoc();
  ~FerrowDoc() override;
  FerrowDoc(const FerrowDoc&) = delete;
  FerrowDoc& operator=(const FerrowDoc&) = delete;

  // ---- the document frame: path, title, modified flag, views ----
  const std::string& GetPathName() const { return pathName_; }
  // The file becomes the document's, with its path as the title.
  void SetPathName(const std::string& path);
  const std::string& GetTitle() const override { return title_; }
  void SurfaceImported(const std::string& title) override;
  bool IsModified() const override { return modified_; }
  void SetModifiedFlag(bool modified = true) override { modified_ = modified; }
  void AddView(FerrowView* view);
  void RemoveView(FerrowView* view);
  FerrowView* GetFirstViewModel() const { return views_.empty() ? nullptr : views_.front(); }
  void UpdateAllViews(int hint);
  // Called when the title changes (the main frame retitles its window).
  void SetTitleListener(std::function<void()> listener) { titleListener_ = std::move(listener); }

  // ---- opening and saving ----
  // Every road reads through FileOperations::ReadFile and ends in ApplyRead; every write goes
  // through FileOperations::WriteFile and ends in ApplyWrite. The document's path is the file its
  // heights were read from or last saved to (empty when they live in no file), and only that file
  // is written by Save.
  enum class OpenRoad { Dialog, ByName, Recent };
  // New: silently from the profile the first time, through the wizard afterwards. False when the
  // wizard was cancelled (nothing changed) or no surface could be made.
  bool OnNewDocument();
  // Opening by name (command line, dropped files). True when the read succeeded.
  bool OnOpenDocument(const std::string& path);
  // Saving on the user's behalf: to the document's heights file when a writer of heights takes
  // its name, else through Save As. True only when a file was written.
  bool DoSave(const std::string& path);
  // Writes the heights to `path` with the writer of heights its extension names.
  bool OnSaveDocument(const std::string& path);
  // Save As: 0 after a write, 1 when the dialog was cancelled, negative on failure.
  int SaveAs();
  // Opening from the recent-file list (the application's road).
  bool OpenRecentFile(int index);
  // The one step that applies a read. Every success empties the undo list, whatever the road and
  // the reader (no Undo brings back what was there before another file), and enters the
  // recent-file list. A heights read adopts the surface read (no copy), makes the file the
  // document's title and clears the modified flag; the file becomes the document's path only when
  // Save can write it back as what it was (ReadResult::savesBack: not a colour picture read as
  // heights, not part of a file). A texture read adopts the surface with its new texture (resized
  // when the picture's size differs) and leaves the document without a heights file, so Save
  // asks for a name; a read blended through the active selection is the one undoable step after
  // the open and leaves the document without a heights file; a definition read changes only its
  // block. A failure shows its one message (a recent file that cannot be read also leaves the
  // list). True after a success.
  bool ApplyRead(FileOperations::ReadResult& result, OpenRoad road);
  // The one step that applies a write: a file that holds the heights becomes the document's path
  // and title and clears the modified flag; a failure shows its one message.
  bool ApplyWrite(const FileOperations::WriteResult& result);
  // Before New, another file or closing: with unsaved changes, asks "Save changes to TITLE?"
  // (Yes, No, Cancel) and saves on Yes. False when the user cancelled or the save did not
  // happen, so the caller stops.
  bool SaveModified();

  DocContext& GetContext() override;

  // ---- helpers for operations ----
  void PushUndo(const std::string& label, int kind) override;
  const SurfMap* GetUndoSnapshot() const;
  // The current undo entry when it keeps only the tiles of an operation (a stroke), else null.
  const Undo::RegionUndoBuffer* GetUndoRegion() const;
  void RestoreSnapshot(const Undo::MapUndoBuffer& entry);
  void RedrawViewRect(int left, int top, int right, int bottom) override;
  void RefreshViews() override;
  void RecomputeTextureAndRefresh() override;

  SurfMap* GetSurface() const { return surface_.get(); }
  CGeoid* GetGeoid() const override { return geoid_.get(); }
  LightParms* GetLightParms() override;
  Undo::UndoList& GetUndoList() override { return undo_; }
  // The fractal parameters, copied out and in.
  void GetFracParms(FracParms& out) const override;
  void SetFracParms(const FracParms& parms) override;
  int GetUndoCapacity() const { return undo_.GetCapacity(); }
  void SetUndoCapacity(int n);

  HexGridSettings& HexGrid() { return hexGrid_; }
  RectGridSettings& RectGrid() { return rectGrid_; }
  bool IsHexGridShown() const { return hexGrid_.shown; }
  bool IsRectGridShown() const { return rectGrid_.shown; }

  // ---- commands that are the document's own ----
  void OnFileOpen();
  void OnFileSaveAs();
  void OnEditUndo();
  void OnEditRedo();
  void OnFadeToPrior();
  void OnUpdateEditUndo(CmdUI& ui) const;
  void OnUpdateEditRedo(CmdUI& ui) const;
  void OnUpdateFadeToPrior(CmdUI& ui) const;

  // The first New of a run reads the profile; tests can make the next New first again.
  static void ResetFirstDocument();

  // ---- SurfaceOwner ----
  void RedrawRect(int left, int top, int right, int bottom) override;
  SurfaceView* GetFirstView() override;
  void SurfaceStorageChanged(SurfMap& sized) override;
  double GetSeaLevel() override;

 private:
  bool NewFromProfile(int& width, int& height);
  // The one place the document's file and title change together: `path` empty leaves the
  // document without a file of its own.
  void SetDocumentFile(const std::string& path, const std::string& title);
  void SetTitle(const std::string& title);

  std::string pathName_;
  std::string title_;
  bool modified_ = false;
  std::vector<FerrowView*> views_;
  std::function<void()> titleListener_;
  DocContext context_;

  HexGridSettings hexGrid_;
  RectGridSettings rectGrid_;
  std::unique_ptr<CGeoid> geoid_;
  std::unique_ptr<LightParms> light_;
  std::unique_ptr<FracParms> fracParms_;
  std::unique_ptr<SurfMap> surface_;
  Undo::UndoList undo_;
};

// The document behind a command's context (the shell's commands run only on FerrowDoc).
inline FerrowDoc& DocOf(DocContext& context) { return static_cast<FerrowDoc&>(*context.doc); }
