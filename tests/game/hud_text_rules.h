// The 34 descriptive texts of the HUD and the research screen as the rules
// give them, in their order: 9 buildings and workshops (ID_BUT1 to ID_BUT5,
// ID_BUTA to ID_BUTD), 8 spells (ID_KOU1 to ID_KOU8), 5 units (ID_JED1 to
// ID_JED5), 12 research items (the research screen's ID_BUTTON1 to ID_BUTTON12).
#pragma once

namespace hud_text_rules {

// The offsets of the four groups in TEXTS and in hud_texts, each one the previous offset plus the
// previous group's size: 0, then 0+9, 9+8 and 17+5.
constexpr int BUILDINGS = 0;
constexpr int SPELLS = 9;
constexpr int UNITS = 17;
constexpr int RESEARCH = 22;
// 22 plus the 12 research texts; hud_test requires HUD_TEXT_COUNT to equal this.
constexpr int COUNT = 34;

// inline lets every file that includes this share one array. COUNT fixes its size, so a surplus
// initializer fails to compile. Adjacent string literals join into one entry, which keeps each
// split research text a single element. A comma dropped between two entries, however, would merge
// them and shift every later index.
inline const char* const TEXTS[COUNT] = {
    "Koupit zlatý důl ",
    "Koupit kamenictvý ",
    "Koupit chrám ",
    "Koupit vědecké centrum",
    "Koupit hradbu (maximální velikost 400)",
    "Koupit kovárnu ( vylepší lehkou jednotku )",
    "Koupit zbojírnu ( vylepší težkou jednotku )",
    "Koupit střelnici ( vylepší střelce )",
    "Koupit dílny na katapult ( vylepší katapult ) ",
    " Přidá suroviny( zlato, kamení ) ",
    " Pošle na soupeřův hrad ohnivou kouli ",
    " Vysaje soupeřovy zásoby a přidá je tobě ",
    " Zpomalí soupeřovy jednotky na 12sek ",
    " Zvedne sílu tvých jednotek ",
    " Nepřátelský střelci zapomínaji na střelbu ",
    " Tvé jednotky budou 30s chráněny bohem ",
    " Vyvolá legendární bytost ",
    "Koupit lehkou jednotku ",
    "Koupit těžkou jednotku ",
    "Koupit střelce ",
    "Koupit katapult ",
    "Koupit mága ",
    "Cena : 300 vyzkumnych bodu \n Vyzkum : Z hradu se bude na neřátelské jednotky \n vypouštět žiravina..",
    "Cena : 300 vyzkumnych bodu \n Vyzkum : Zápalné šípy pro lučišníky, lučišníci způsobují \n pak znatelně "
    "větší poškození.",
    "Cena : 300 vyzkumnych bodu \n Vyzkum : Zápalné střely pro katapulty, způsobují potom \n větší poškození.",
    "Cena : 250 vyzkumnych bodu \n Vyzkum : Opevnění hradu\n Lepší opevnění hradu zvyšuje obranu proti \n "
    "nepřátelským najezdům.",
    "Cena : 400 vyzkumnych bodu \n Vyzkum : Odolnější brnění - nové technologie kovářu \n umožnují dělat  lepší "
    "a odolnější zbroj, která vylepšuje \n vojákům  odolnost a sílu.",
    "Cena : 450 vyzkumnych bodu \n Vyzkum : Kostel - bude lecit jednotky které jsou na tve \n polovine nebo za "
    "hradem.",
    "Cena : 200 vyzkumnych bodu \n Vyzkum : Lepší těžba zlata ",
    "Cena : 200 vyzkumnych bodu \n Vyzkum : Lepší těžba kamení",
    "Cena : 250 vyzkumnych bodu \n Vyzkum : Rychlejší nárůst many",
    "Cena : 250 vyzkumnych bodu \n Vyzkum : Domoobrana - pokud na hrad neutoci zadna \n jednotka  tak se rychle "
    "zpravuje do svého puvodniho \n stavu.",
    "Cena : 300 vyzkumnych bodu \n Vyzkum : Tržiště - možnost směňovat svoje peníze za \n kamení  a obráceně",
    "Cena : 700 vyzkumnych bodu \n Vyzkum : Chrám pro bohy - bohové budou na tvé straně. \n Přidá jedno kouzlo.",
};

}  // namespace hud_text_rules
