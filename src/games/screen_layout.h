// Fixed places on the 800 x 600 frame shared by the games, the panel and the default content.
#pragma once

// The content generator paints the tables, the pay card, the panel and the menus around these
// places, and the content check measures the texts the program draws at them against the rooms
// named here; both read this header, so a place is stated once.

// --- Tavro table --------------------------------------------------------------------------------
// The felt runs from x 0 to kFeltRight and from y 0 to kFeltBottom; the rail and the scenery
// follow. Texts centred over the felt keep kFeltTextMargin from its edges.
constexpr int kFeltRight = 482;
constexpr int kFeltBottom = 566;
constexpr int kFeltTextMargin = 8;
// The result text "%s = %d" is centred on x 250; its baseline starts at 500 and rises.
constexpr int kResultCentreX = 250;
// "GAME OVER!!!" is centred on x 220, the winner line on the screen's middle; both have their
// baseline kEndLineRise above the bottom of the screen.
constexpr int kGameOverCentreX = 220;
constexpr int kEndLineRise = 50;
// The DEAL button's top-left corner.
constexpr int kDealButtonX = 200, kDealButtonY = 550;

// The bottom plate: the prompt on the left, the bank and the points still to go on the right.
constexpr int kPlateLeft = 2, kPlateTop = 573, kPlateRight = 798, kPlateBottom = 598;
constexpr int kPromptX = 4;
constexpr int kPromptRise = 7;        // the prompt's baseline is this far above the screen's bottom
constexpr int kPromptRight = 480;     // the divider between the prompt and the bank
constexpr int kScoreBaseline = 593;   // baseline of the bank and the points to go
constexpr int kBankLabelX = 492;      // "BANK", painted on the plate
constexpr int kBankValueLeft = 526;   // the bank figure starts at or after this
constexpr int kBankValueRight = 598;  // and ends here
constexpr int kToWinDividerX = 614;
constexpr int kToWinLabelX = 652;     // "TO WIN", painted on the plate
constexpr int kToWinValueLeft = 692;
constexpr int kToWinValueRight = 793;

// The pay card: one row per hand type 1 to 10, baselines kPayRowBaseline + kPayRowStep (type - 1);
// the points won so far end at kPayTotalsRight, the hand names (painted) start at kPayNamesX and
// what each hand pays now ends at kPayoutRight, starting at or after kPayoutLeft.
constexpr int kPayCardLeft = 493, kPayCardTop = 393, kPayCardRight = 798, kPayCardBottom = 559;
constexpr int kPayHeadingBaseline = 407;
constexpr int kPayRowBaseline = 422;
constexpr int kPayRowStep = 14;
// A row's band runs from kPayRowStep - kPayRowDescent above its baseline to kPayRowDescent below.
constexpr int kPayRowDescent = 3;
constexpr int kPayTotalsLeft = 504;
constexpr int kPayTotalsRight = 574;
constexpr int kPayNamesX = 584;
constexpr int kPayoutLeft = 736;
constexpr int kPayoutRight = 795;

// --- Solitaire table ----------------------------------------------------------------------------
// Score labels at kSolLabelX, their numbers at kSolValueX, each number one line below its label.
constexpr int kSolLabelX = 510, kSolValueX = 540;
constexpr int kSolPlayThroughY = 508, kSolPointsPerCardY = 536, kSolTotalScoreY = 562;
constexpr int kSolValueDrop = 12;
// The plaque behind the score texts.
constexpr int kSolPlaqueLeft = 501, kSolPlaqueTop = 493, kSolPlaqueRight = 613, kSolPlaqueBottom = 583;

// --- High score table (offsets from the top-left corner of the top-ten picture) -----------------
// Entry e has its baseline at kTopTenRowBaseline - kTopTenRowStep e (the best, e = 9, at the top);
// initials start at kTopTenInitialsX, the score "% 10d" at kTopTenScoreX. The text cursor's
// corner is at (kTopTenInitialsX + kTopTenLetterStep cursor, kTopTenCursorTop - kTopTenRowStep e).
constexpr int kTopTenRowBaseline = 431;
constexpr int kTopTenRowStep = 35;
constexpr int kTopTenInitialsX = 40;
constexpr int kTopTenScoreX = 142;
constexpr int kTopTenLetterStep = 12;
constexpr int kTopTenCursorTop = 413;
// The row bars painted behind the entries.
constexpr int kTopTenRowLeft = 20, kTopTenRowRight = 280;
constexpr int kTopTenRowRiseAboveBaseline = 22, kTopTenRowDropBelowBaseline = 8;

// --- Options panel (offsets from PanelOrigin) ---------------------------------------------------
// Row r's button spans y kPanelRowTop + kPanelRowStep r to + kPanelRowHeight, from x
// kPanelButtonLeft + offset; its text starts at kPanelLabelLeft + offset on the baseline
// kPanelLabelBaseline + kPanelRowStep r. The painted row bars run from kPanelBarLeft to
// kPanelBarRight.
constexpr int kPanelRows = 7;
constexpr int kPanelRowStep = 35;
constexpr int kPanelRowTop = 104;
constexpr int kPanelRowHeight = 32;
constexpr int kPanelButtonLeft = 26;
constexpr int kPanelLabelLeft = 24;
constexpr int kPanelLabelBaseline = 118;
constexpr int kPanelBarLeft = 20, kPanelBarRight = 490;
constexpr int kPanelBarTop = 102, kPanelBarHeight = 29;
// The game-switch and Exit image buttons.
constexpr int kPanelSwitchX = 7, kPanelExitX = 353, kPanelImageButtonY = 353;
// While the focus mark shows, the keys' help line is centred on the panel below its image
// buttons, its baseline kPanelKeyHelpBaseline down from the panel's top, in font 0.
constexpr int kPanelKeyHelpBaseline = 426;
constexpr const char* kPanelKeyHelp = "arrows move   Enter acts   R says again   S reads the table   Esc leaves";
// The wide row buttons and the second column of the track list.
constexpr int kPanelWideRow = 228;
// "Select Location" in row 6.
constexpr int kPanelLocationX = 280;
// The pointer previews, in screen coordinates: 32 x 32 boxes centred at (268, 110) and (268, 144).
constexpr int kCursorPreviewX = 268, kCursorPreviewY = 110, kCursorPreviewSize = 32;

// --- Track list (offsets from PanelOrigin) ------------------------------------------------------
// Its picture has the panel's size and frame, a heading, bars for eight rows and the way back at the
// foot; while not every name is shown, "17-32 of 40" ends at kTrackPositionRight on the heading's
// second line.
constexpr int kTrackListRows = 8;
constexpr int kTrackHeadingBaseline = 58, kTrackSubheadingBaseline = 82;
constexpr int kTrackPositionRight = kPanelBarRight, kTrackPositionBaseline = kTrackSubheadingBaseline;
constexpr int kTrackHintBaseline = 418;

// --- Pickers (offsets from PanelOrigin) ---------------------------------------------------------
// Entry i is drawn at percent % of its picture's size, centred at (left + (i mod columns) dx,
// top + (i / columns) dy).
struct PickerGrid { int columns, dx, dy, percent, left, top; };
constexpr PickerGrid kDeckPickerGrid{5, 64, 70, 55, 50, 156};
constexpr PickerGrid kLocationPickerGrid{3, 110, 80, 12, 70, 140};
