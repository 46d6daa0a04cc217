// Command ids of the menus, toolbars and accelerators, grouped by where the user finds them.
//
// This header is the one place command ids are named: code names every command by its kCmd
// constant, never by its number. Every id of resources/menus.txt, toolbars.txt and
// accelerators.txt has a name here; the resource files carry the numbers and a test checks that
// both agree (tests/shell/command_ids_test.cpp). 57600 and up are the
// customary numbers of the standard File, Edit, View and Help commands.
// Ranges 34001..34099 (Layer menu, Window > Layers) and 34100..34199 (tesselation tool window and
// stroke profile editor) were free and are ours.
#pragma once

namespace cmd {

// ---- menu 128 ----

// File
inline constexpr unsigned kCmdFileNew = 57600;
// Nothing in this header stops two names from sharing a number, and two commands with one number
// could not be told apart by id. Search the whole list before giving out a new one.
inline constexpr unsigned kCmdFileOpen = 57601;
// Lies outside the block from 57600, unlike New and Open beside it, so a range test on that block
// does not catch every File command.
inline constexpr unsigned kCmdFileSaveAs = 32813;
// Start of a block of 16 ids that ends at kCmdFileMruLast, both ends included. The entry with
// index 3 is 57619, and index 15 is the last that fits. No other command may take a number inside
// the block.
inline constexpr unsigned kCmdFileMruFirst = 57616;
// One above kCmdAppAbout, which belongs to the Help menu: neighbouring numbers do not mean
// neighbouring menu entries.
inline constexpr unsigned kCmdAppExit = 57665;

// File > Import
inline constexpr unsigned kCmdMultiFileImport = 32898;
inline constexpr unsigned kCmdImageSubsection = 33010;
inline constexpr unsigned kCmdWorldBuilderMap = 33147;
inline constexpr unsigned kCmdTerrainBaseBackfill = 33041;
inline constexpr unsigned kCmdDTEDBackfill = 33160;

// File > Export
inline constexpr unsigned kCmdProcessHKTTileFile = 33156;
inline constexpr unsigned kCmdTARPEXTextures = 33002;
inline constexpr unsigned kCmdLookwellTerrainExport = 33155;

// Edit
inline constexpr unsigned kCmdEditUndo = 57643;
inline constexpr unsigned kCmdEditRedo = 57644;
inline constexpr unsigned kCmdFadeToPrior = 33243;
inline constexpr unsigned kCmdGeoidParameters = 33051;
inline constexpr unsigned kCmdPreferences = 32797;

// View
inline constexpr unsigned kCmdViewToolBar = 59392;
// Listed between the two other View bars but numbered far from them, so the three cannot be
// handled as one range.
inline constexpr unsigned kCmdViewPaintingTools = 33145;
inline constexpr unsigned kCmdViewStatusBar = 59393;
inline constexpr unsigned kCmdZoomIn = 32956;
inline constexpr unsigned kCmdZoomOut = 32957;
// Full size is listed before arbitrary zoom but has the higher number. The constants follow the
// menus, and sorting them by value would lose that grouping.
inline constexpr unsigned kCmdZoomFullSize = 32959;
inline constexpr unsigned kCmdZoomArbitrary = 32958;
inline constexpr unsigned kCmdRefreshDisplay = 32852;

// View > Overlay
inline constexpr unsigned kCmdHexGridOverlay = 33015;
inline constexpr unsigned kCmdRectGridOverlay = 33022;

// Surface
inline constexpr unsigned kCmdSurfaceSize = 32779;
inline constexpr unsigned kCmdCropToSelection = 33287;
inline constexpr unsigned kCmdMapInfo = 32816;
inline constexpr unsigned kCmdFindMinMax = 32945;

// Surface > Resample
inline constexpr unsigned kCmdResampleSimple = 32944;
inline constexpr unsigned kCmdResampleQuadrilateral = 33046;

// Surface > Rotate
inline constexpr unsigned kCmdRotate180 = 32889;
// The three rotations are not consecutive (32889, 33247, 33060), so an angle cannot be worked out
// from the id; each needs its own case.
inline constexpr unsigned kCmdRotateClockwise = 33247;
inline constexpr unsigned kCmdRotateCounterclockwise = 33060;
// The flips run vertical 32887, then horizontal 32888. The selection's flips keep the same numeric
// order at 33350 and 33351, although there the vertical one is also listed first.
inline constexpr unsigned kCmdFlipHorizontal = 32888;
inline constexpr unsigned kCmdFlipVertical = 32887;

// Surface > Tools
inline constexpr unsigned kCmdCustomPaintTool = 33063;
inline constexpr unsigned kCmdCustomCloneTool = 33061;
inline constexpr unsigned kCmdEditPaintbrush = 33013;
inline constexpr unsigned kCmdFloodFillTool = 33238;
inline constexpr unsigned kCmdGradientTool = 33241;
inline constexpr unsigned kCmdPaintLineTool = 33244;
inline constexpr unsigned kCmdSmudgeTool = 33398;
inline constexpr unsigned kCmdPlaceBrushesInPattern = 33258;

// Filter
inline constexpr unsigned kCmdCalculateHeightField = 32820;
inline constexpr unsigned kCmdHeightClip = 32801;
inline constexpr unsigned kCmdThreshold = 33005;
inline constexpr unsigned kCmdFitGeoid = 33049;

// Filter > Mathematical
inline constexpr unsigned kCmdOffset = 32862;
inline constexpr unsigned kCmdScale = 33362;
// A command of its own beside kCmdScale. Its number follows kCmdOffset, while kCmdScale follows
// kCmdSpan, so take care not to swap the two scales when editing by number.
inline constexpr unsigned kCmdFerrowScale = 32863;
inline constexpr unsigned kCmdSpan = 33361;
inline constexpr unsigned kCmdInverse = 33408;
inline constexpr unsigned kCmdExponent = 32802;
inline constexpr unsigned kCmdCalculateFunction = 33415;

// Filter > Fill
inline constexpr unsigned kCmdSetValue = 33203;
inline constexpr unsigned kCmdReplace = 33004;
inline constexpr unsigned kCmdFlattenBlock = 33159;
inline constexpr unsigned kCmdDeterrace = 33205;
inline constexpr unsigned kCmdMound = 33288;
inline constexpr unsigned kCmdFillBasins = 33214;
inline constexpr unsigned kCmdComputeBasinDeltas = 33224;

// Filter > Blur
inline constexpr unsigned kCmdBlurSome = 32881;
inline constexpr unsigned kCmdBlurMore = 32882;
inline constexpr unsigned kCmdBlurLots = 32883;
inline constexpr unsigned kCmdGaussianBlur = 33185;

// Filter > Sharpen
inline constexpr unsigned kCmdSharpenSome = 32884;
inline constexpr unsigned kCmdSharpenMore = 32885;
inline constexpr unsigned kCmdSharpenLots = 32886;
inline constexpr unsigned kCmdUnsharpMask = 33249;

// Filter > Noise
inline constexpr unsigned kCmdAddNoise = 33007;
inline constexpr unsigned kCmdAbsoluteMagnitudeNoise = 33357;
inline constexpr unsigned kCmdPercentageNoise = 33353;
inline constexpr unsigned kCmdFractalNoise = 33354;
inline constexpr unsigned kCmdSphericalFractalNoise = 33416;
inline constexpr unsigned kCmdLayeredFractalNoise = 33356;

// Filter > Erosion
inline constexpr unsigned kCmdPrecipitonErosion = 33303;
inline constexpr unsigned kCmdInciseFlow = 33225;
inline constexpr unsigned kCmdErosionCycle = 33226;

// Filter > Morphological
inline constexpr unsigned kCmdDilate = 33232;
// The morphological command, not to be confused with the Erosion submenu's kCmdErosionCycle or
// kCmdPrecipitonErosion.
inline constexpr unsigned kCmdErode = 33233;

// Filter > Other
inline constexpr unsigned kCmdGeneralConvolution = 32890;
inline constexpr unsigned kCmdApplyImage = 33257;
inline constexpr unsigned kCmdToroidalRotation = 33019;
inline constexpr unsigned kCmdCosineDistortion = 33020;
inline constexpr unsigned kCmdRemapAltitudes = 33302;

// Select
inline constexpr unsigned kCmdSelectAll = 33065;
inline constexpr unsigned kCmdSelectDeselect = 33064;
inline constexpr unsigned kCmdSelectReselect = 33180;
inline constexpr unsigned kCmdSelectInverse = 33066;
inline constexpr unsigned kCmdSelectFeather = 33068;
inline constexpr unsigned kCmdLoadSelection = 33069;
inline constexpr unsigned kCmdSaveSelection = 33070;

// Select > From Terrain
inline constexpr unsigned kCmdSelectHeightRange = 33067;
inline constexpr unsigned kCmdSelectFacingDirection = 33206;
inline constexpr unsigned kCmdSelectFlatAreas = 33405;
inline constexpr unsigned kCmdSelectBasins = 33410;

// Select > Modify
inline constexpr unsigned kCmdSelectBinarize = 33265;
inline constexpr unsigned kCmdSelectBorder = 33181;
inline constexpr unsigned kCmdSelectExpand = 33173;
inline constexpr unsigned kCmdSelectContract = 33183;
inline constexpr unsigned kCmdSelectDistance = 33204;
// Separate from kCmdFlipVertical and kCmdFlipHorizontal in the Surface menu; using one for the
// other would send a different command.
inline constexpr unsigned kCmdFlipSelectionVertically = 33350;
inline constexpr unsigned kCmdFlipSelectionHorizontally = 33351;

// Select > Render
inline constexpr unsigned kCmdSelectHexagonGrid = 33279;
inline constexpr unsigned kCmdSelectRectangularGrid = 33282;
inline constexpr unsigned kCmdRenderSelectionNoise = 33420;

// Select > Selection Tools
inline constexpr unsigned kCmdRectangleSelectionTool = 32787;
// By number the run is row 33260, column 33261, ellipse 33262, wand 33263, almost the reverse of
// the listing. The rectangle and freehand tools have much older-looking low numbers, 32787 and
// 32786, so the selection tools do not form one range.
inline constexpr unsigned kCmdEllipseSelectionTool = 33262;
inline constexpr unsigned kCmdColumnSelectionTool = 33261;
inline constexpr unsigned kCmdRowSelectionTool = 33260;
inline constexpr unsigned kCmdFreehandSelectionTool = 32786;
inline constexpr unsigned kCmdPolygonSelectionTool = 33270;
inline constexpr unsigned kCmdMagicWandSelectionTool = 33263;
inline constexpr unsigned kCmdMoveSelectionTool = 33285;

// Texture
inline constexpr unsigned kCmdRecomputeLighting = 33079;
inline constexpr unsigned kCmdShaderSetup = 33055;
// Start of a block of 79 ids, up to and including kCmdShaderLast. Registry index 12 becomes 25012,
// and subtracting this constant from an id gives the index back. The order of the registry thus
// decides which shader an id means.
inline constexpr unsigned kCmdShaderFirst = 25000;

// Texture > Gray Maps
inline constexpr unsigned kCmdEightWayNeighbors = 33148;
inline constexpr unsigned kCmdAmbientOcclusion = 33423;
inline constexpr unsigned kCmdAzimuthMap = 33039;
inline constexpr unsigned kCmdElevationSlopeMap = 33027;
inline constexpr unsigned kCmdHeightMap = 32867;
inline constexpr unsigned kCmdLightMap = 33052;
inline constexpr unsigned kCmdLineOfSightMask = 33050;
inline constexpr unsigned kCmdDifferential = 33252;
inline constexpr unsigned kCmdC0Discontinuities = 33253;
inline constexpr unsigned kCmdC1Discontinuities = 33254;
inline constexpr unsigned kCmdQuiltMap = 33040;
inline constexpr unsigned kCmdRelativeElevation = 33411;
inline constexpr unsigned kCmdSeaMask = 33018;
inline constexpr unsigned kCmdShadowMask = 33425;

// Texture > Other Maps
inline constexpr unsigned kCmdWorldFlood = 33003;
inline constexpr unsigned kCmdIcosahedralProjection = 33044;
inline constexpr unsigned kCmdDrainageAreas = 33149;
inline constexpr unsigned kCmdReverseDrainageAreas = 33223;
inline constexpr unsigned kCmdNormalMap = 33153;
inline constexpr unsigned kCmdPFAngleMap = 33429;
inline constexpr unsigned kCmdRG16Height = 33236;
inline constexpr unsigned kCmdRGB24Height = 33250;
inline constexpr unsigned kCmdContourMap = 33397;
inline constexpr unsigned kCmdRiverFlow = 33412;
inline constexpr unsigned kCmdSpreadFromSelection = 33414;

// Texture > Draw
inline constexpr unsigned kCmdClearEdges = 32806;
inline constexpr unsigned kCmdFluffEdges = 32807;
inline constexpr unsigned kCmdDrawVectorFile = 33045;
inline constexpr unsigned kCmdDrawStripes = 33418;
inline constexpr unsigned kCmdSolidGray = 33427;

// Texture > Transfer
inline constexpr unsigned kCmdTextureToHeight = 33212;
// This and the next constant are the two directions of one transfer, and they differ by 1 only; a
// slip between them swaps source and destination.
inline constexpr unsigned kCmdTextureToSelection = 33359;
inline constexpr unsigned kCmdSelectionToTexture = 33360;

// Texture > Color Adjustment
inline constexpr unsigned kCmdAdjustHSV = 33158;
inline constexpr unsigned kCmdAddToRGBWithWrap = 33213;
inline constexpr unsigned kCmdTextureColorShift = 33157;
inline constexpr unsigned kCmdFullScaleGrayscale = 33364;
inline constexpr unsigned kCmdGrayscale = 33363;
inline constexpr unsigned kCmdSetRGBComponents = 33220;
inline constexpr unsigned kCmdTransferComponents = 33219;

// Layer
inline constexpr unsigned kCmdLayerNew = 34001;
inline constexpr unsigned kCmdLayerDuplicate = 34002;
inline constexpr unsigned kCmdLayerDelete = 34003;
// The numbers jump from 34003 to 34008 because 34004 to 34007 belong to the Arrange submenu below.
// Together with kCmdWindowLayers the layer commands fill 34001 to 34012 without a gap, so the next
// unused number here is 34013.
inline constexpr unsigned kCmdLayerLockLinked = 34008;
inline constexpr unsigned kCmdLayerMergeLinked = 34009;
inline constexpr unsigned kCmdLayerMergeVisible = 34010;
inline constexpr unsigned kCmdLayerFlattenImage = 34011;

// Layer > Arrange
inline constexpr unsigned kCmdLayerBringToFront = 34004;
inline constexpr unsigned kCmdLayerBringForward = 34005;
inline constexpr unsigned kCmdLayerSendBackward = 34006;
inline constexpr unsigned kCmdLayerSendToBack = 34007;

// Window
inline constexpr unsigned kCmdHistogram = 33030;
inline constexpr unsigned kCmdMapProjection = 33048;
inline constexpr unsigned kCmdJourneyThroughTextureSpace = 33036;
inline constexpr unsigned kCmdPreviewWindow3D = 33309;
inline constexpr unsigned kCmdTesselationTool = 33310;
// Numbered in the layer range though it is a Window entry, so a test for 34001 to 34012 also
// catches this command.
inline constexpr unsigned kCmdWindowLayers = 34012;

// Help
inline constexpr unsigned kCmdHelpTopics = 57667;
inline constexpr unsigned kCmdAppAbout = 57664;

// ---- menu 221 (the view's context menu) ----
// "&Lighting..." is kCmdShaderSetup, "&Properties..." is kCmdMapInfo.

// ---- menu 507 ----

// File
inline constexpr unsigned kCmdTessLoad = 34101;
inline constexpr unsigned kCmdTessSave = 34102;
inline constexpr unsigned kCmdTessClose = 34103;

// Points
inline constexpr unsigned kCmdTessDeleteSelected = 34110;
inline constexpr unsigned kCmdTessClearAll = 34111;
inline constexpr unsigned kCmdTessScaleAltitudes = 34112;
inline constexpr unsigned kCmdTessSpanAltitudes = 34113;
// Acts under its own id, distinct from kCmdProfileSetHeight at 34150, so a handler can tell the
// two height commands apart without knowing which menu was open.
inline constexpr unsigned kCmdTessSetHeight = 34114;

// Tesselation
inline constexpr unsigned kCmdTessRescaleXY = 34120;
inline constexpr unsigned kCmdTessOffsetXY = 34121;
inline constexpr unsigned kCmdTessRaiseStroke = 34122;
inline constexpr unsigned kCmdTessLowerStroke = 34123;
inline constexpr unsigned kCmdTessScaleStrokeAltitude = 34124;
inline constexpr unsigned kCmdTessLoftStroke = 34125;
// Not the same command as kCmdTessDeleteSelected, which stands in the Points section.
inline constexpr unsigned kCmdTessDeleteSelectedStroke = 34126;

// Surface
inline constexpr unsigned kCmdTessGenerate = 34130;
inline constexpr unsigned kCmdTessCreateSelection = 34131;

// Display
inline constexpr unsigned kCmdTessShowPoints = 34140;
inline constexpr unsigned kCmdTessShowStrokes = 34141;
inline constexpr unsigned kCmdTessShowGrid = 34142;
inline constexpr unsigned kCmdTessHideFlatTriangles = 34143;
inline constexpr unsigned kCmdTess3DView = 34144;

// ---- menu 508 (the tesselation tool's point menu) uses the ids of menu 507 ----

// ---- menu 509 ----

// Profile Point
inline constexpr unsigned kCmdProfileSetHeight = 34150;
inline constexpr unsigned kCmdProfileDelete = 34151;
inline constexpr unsigned kCmdProfileDeleteZeroPoints = 34152;

// ---- placeholder ranges filled at run time ----
inline constexpr unsigned kCmdFileMruLast = 57631;  // recent files: kCmdFileMruFirst + entry index
// The last id is inclusive: index 78 gives 25078, and index 79 would fall outside. If the registry
// grows beyond 79 entries, this bound must grow with it.
inline constexpr unsigned kCmdShaderLast = 25078;   // shader entries: kCmdShaderFirst + registry index

// ---- main toolbar only ----
inline constexpr unsigned kCmdPanTool = 32783;
// A tool with its own id, apart from the View menu's zoom commands at 32956 to 32959.
inline constexpr unsigned kCmdZoomTool = 32784;

// ---- paint toolbar only ----
inline constexpr unsigned kCmdPaintTool = 33009;
// By number the run is blur 33101, sharpen 33102, lower 33103, raise 33104, which differs from the
// listing. kCmdNoiseTool at 33144 is outside it.
inline constexpr unsigned kCmdLowerTool = 33103;
inline constexpr unsigned kCmdRaiseTool = 33104;
inline constexpr unsigned kCmdBlurTool = 33101;
inline constexpr unsigned kCmdSharpenTool = 33102;
inline constexpr unsigned kCmdNoiseTool = 33144;
// The two shapes are 2 apart, not 1: 33124 has no name here, so a shape index cannot simply be
// added to this constant.
inline constexpr unsigned kCmdBrushSquare = 33123;
inline constexpr unsigned kCmdBrushRound = 33125;
// The numbers fall as the size in the name rises. From 11 to 51 each step of 10 lowers the id by
// 1, so 31 is 33139 - 2 = 33137. Size 5 does not fit that rule and needs its own case.
inline constexpr unsigned kCmdBrushSize5 = 33140;
inline constexpr unsigned kCmdBrushSize11 = 33139;
inline constexpr unsigned kCmdBrushSize21 = 33138;
inline constexpr unsigned kCmdBrushSize31 = 33137;
inline constexpr unsigned kCmdBrushSize41 = 33136;
inline constexpr unsigned kCmdBrushSize51 = 33135;

// ---- help keys and the status bar ----
inline constexpr unsigned kCmdContextHelp = 57669;  // Shift+F1
// Differs from kCmdContextHelp by 1 and from kCmdHelpTopics by 3, and all three are separate
// commands, so a handler for one does not serve the others.
inline constexpr unsigned kCmdHelp = 57670;         // F1, the dialogs' Help buttons
inline constexpr unsigned kCmdDefaultHelp = 57671;
// Names a pane, yet it shares the number space with the commands, between the help ids and
// kCmdViewToolBar. No command may reuse it.
inline constexpr unsigned kCmdStatusPosition = 59142;  // the cursor read-out pane

}  // namespace cmd
