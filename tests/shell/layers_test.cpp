// The layer family: copies and clones of layers, canvases that own their own layers, the
// registry's rules and the "Layer Properties" dialog.
#include "shell/layers.h"

#include <gtest/gtest.h>

#include "support/scripted_fixture.h"

TEST(LayersTest, CloneStartsFreshWhileCopyKeepsEverything) {
  // Only the address of this variable is used, to see that a clone keeps the same owner.
  int owner = 0;
  using Create = std::unique_ptr<Layer::Interface> (*)(void*, const char*, int64_t, int64_t);
  // All four kinds are made by functions of the same form, so one loop checks them alike.
  const struct {
    Create create;
    int kind;
  } kinds[] = {{Layer::CreateRasterLayer, Layer::kRaster},
               {Layer::CreateVectorLayer, Layer::kVector},
               {Layer::CreateImageLayer, Layer::kImage},
               {Layer::CreateTesselationLayer, Layer::kTesselation}};
  for (const auto& k : kinds) {
    auto layer = k.create(&owner, "hills", 7, 9);
    EXPECT_EQ(layer->GetKind(), k.kind);
    EXPECT_EQ(layer->GetFlags(), 256);
    EXPECT_EQ(layer->GetIntValue(), 1);
    // Flags, number and value set are all moved away from their starting values, so that a clone
    // can be told from a copy. The flags go from 256 to 259 and, with 256 removed, to 3.
    layer->AddFlags(3);
    layer->RemoveFlags(256);
    layer->SetIntValue(5);
    layer->Values().insert(42);

    // A clone keeps what the layer was created with (kind, name, both values, owner) and resets
    // what was changed later.
    auto clone = layer->Clone();
    EXPECT_EQ(clone->GetKind(), k.kind);
    EXPECT_EQ(clone->GetName(), "hills");
    EXPECT_EQ(clone->GetFirstValue(), 7);
    EXPECT_EQ(clone->GetSecondValue(), 9);
    EXPECT_EQ(clone->GetOwner(), &owner);
    EXPECT_EQ(clone->GetFlags(), 256);
    EXPECT_EQ(clone->GetIntValue(), 1);
    EXPECT_TRUE(clone->Values().empty());

    // A copy also takes over the changed state.
    auto copy = layer->Copy();
    EXPECT_EQ(copy->GetFlags(), 3);
    EXPECT_EQ(copy->GetIntValue(), 5);
    EXPECT_EQ(copy->Values().count(42u), 1u);
  }
  // A null name is stored as empty text, both at creation and in SetName; a std::string cannot be
  // built from a null pointer.
  auto unnamed = Layer::CreateVectorLayer(nullptr, nullptr, 0, 0);
  EXPECT_EQ(unnamed->GetName(), "");
  unnamed->SetName(nullptr);
  EXPECT_EQ(unnamed->GetName(), "");
}

TEST(LayersTest, CopiedCanvasOwnsLayersOfItsOwn) {
  auto canvas = std::make_unique<Layer::Canvas>();
  canvas->Layers().push_back(Layer::CreateRasterLayer(nullptr, "a", 1, 2));
  canvas->Layers().push_back(Layer::CreateImageLayer(nullptr, "b", 3, 4));
  canvas->SetValues(1, 2, 3, 4);
  canvas->SetHandle(99);
  canvas->SetObjects(std::make_unique<Layer::CanvasObject>(), std::make_unique<Layer::CanvasObject>());

  Layer::Canvas copy(*canvas);
  EXPECT_FALSE(copy.HasObjects()) << "a new copy starts without the owned objects";
  EXPECT_EQ(copy.GetHandle(), 99);
  ASSERT_EQ(copy.Layers().size(), 2u);
  // Different addresses show that the layers themselves were copied, not shared.
  EXPECT_NE(copy.Layers()[0].get(), canvas->Layers()[0].get());
  EXPECT_EQ(copy.Layers()[1]->GetName(), "b");

  Layer::Canvas assigned;
  // Given objects of its own before the assignment, which must replace the layers and leave these
  // in place.
  assigned.SetObjects(std::make_unique<Layer::CanvasObject>(), std::make_unique<Layer::CanvasObject>());
  assigned = *canvas;
  EXPECT_TRUE(assigned.HasObjects()) << "an assigned canvas keeps its own objects";
  const Layer::Canvas& same = assigned;
  // Assigning a canvas to itself must not drop its layers before they are copied. The const
  // reference makes it look like any other source.
  assigned = same;
  EXPECT_EQ(assigned.Layers().size(), 2u);

  auto clone = canvas->Clone();
  // Deleting the original leaves both copies' layers alive (ASan would catch a shared layer).
  canvas.reset();
  EXPECT_EQ(copy.Layers()[0]->GetName(), "a");
  EXPECT_EQ(clone->Layers()[0]->GetFirstValue(), 1);
  double a, b, c, d;
  clone->GetValues(a, b, c, d);
  // The last of the four values stands for the order in which SetValues took them.
  EXPECT_EQ(d, 4);
  clone->Clear();
  EXPECT_TRUE(clone->Layers().empty());
  EXPECT_FALSE(clone->HasObjects());
}

TEST(LayersTest, RegistryAddsOnlyAbsentKeysAndNullRemoves) {
  int x = 0, y = 0;
  LayerRegistry& r = LayerRegistry::Get();
  EXPECT_TRUE(r.Register(5, &x));
  EXPECT_FALSE(r.Register(5, &y)) << "a present key stays";
  EXPECT_EQ(r.Find(5), &x);
  // Registering null removes the entry and returns true only if there was one, so the same call
  // straight after returns false.
  EXPECT_TRUE(r.Register(5, nullptr));
  EXPECT_FALSE(r.Register(5, nullptr));
  EXPECT_EQ(r.Find(5), nullptr);
  r.Register(6, &x);
  LayerRegistry::Destroy();
  // Destroy ends the registry that r refers to, so the lookup goes through Get() again, which
  // gives one without entries.
  EXPECT_EQ(LayerRegistry::Get().Find(6), nullptr);
  // The registry holds plain pointers and does not own what they point to.
  EXPECT_EQ(x, 0) << "the objects are not touched";
}

using LayerDialogTest = ScriptedHostTest;

TEST_F(LayerDialogTest, PropertiesOfferTheCombineOperations) {
  LayerEditDlg dlg;
  dlg.name = "Base";
  dlg.operation = 2;
  host().QueueDialog(platform::DialogAnswer(LayerEditDlg::kTemplateId).Set("Name:", "Ridges").Set("Operation:", "Min"));
  // The answer names the fields by their labels. On OK the dialog writes the new values back into
  // its members, so name and operation change from "Base" and 2.
  ASSERT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_EQ(dlg.name, "Ridges");
  // The operation is kept as its place in the list of seven, where "Min" is number 5 counted from
  // 0.
  EXPECT_EQ(dlg.operation, 5);
  ASSERT_FALSE(host().Dialogs().empty());
  EXPECT_EQ(host().Dialogs().back().finalState.Items(LayerEditDlg::kOperation).size(), 7u);
}
