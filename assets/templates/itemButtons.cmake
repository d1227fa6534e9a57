# The six power-up buttons of the preparation screen: a glossy disc with the power-up's white icon
# (the help picture draws the same icons) over its name. Columns: name, caption, gradient top,
# gradient bottom, lip. The icon is drawn white round (0, 0) in a 40-unit box; its shadow is the
# same shapes in ink.
set(VELTRINO_ITEM_BUTTONS
  "ItemBtn_Heart,Heart,#FF7A93,#D3163F,#5A0F22"
  "ItemBtn_Blackout,Blackout,#6F7BFF,#2A2B3D,#0E0E17"
  "ItemBtn_Redemption,Redemption,#C6FF7A,#1FB85A,#0E5A25"
  "ItemBtn_FireBeats,FireBeats,#FFE27A,#FF7A1F,#8A3F08"
  "ItemBtn_StrobeLight,StrobeLight,#FF9DB4,#F0264F,#7A1E10"
  "ItemBtn_Synth,Synth,#8CEBFF,#2F7BFF,#123F86")
set(VELTRINO_ITEM_ICON_ItemBtn_Heart
  "<path d='M0,14 C-22,-2 -20,-20 -8,-20 C-3,-20 0,-15 0,-12 C0,-15 3,-20 8,-20 C20,-20 22,-2 0,14 Z' fill='@INK@'/>")
set(VELTRINO_ITEM_ICON_ItemBtn_Blackout
  "<rect x='-16' y='-16' width='14' height='14' rx='3' fill='@INK@'/><rect x='2' y='2' width='14' height='14' rx='3' fill='@INK@'/><rect x='2' y='-16' width='14' height='14' rx='3' fill='@INK@' fill-opacity='0.3'/><rect x='-16' y='2' width='14' height='14' rx='3' fill='@INK@' fill-opacity='0.3'/>")
set(VELTRINO_ITEM_ICON_ItemBtn_Redemption
  "<circle r='15' fill='none' stroke='@INK@' stroke-width='5'/><path d='M0,-8 L0,0 L7,5' fill='none' stroke='@INK@' stroke-width='4' stroke-linecap='round'/>")
set(VELTRINO_ITEM_ICON_ItemBtn_FireBeats
  "<path d='M0,-20 C10,-8 14,0 10,10 C7,17 -7,17 -10,10 C-13,2 -8,-4 -4,-8 C-4,-2 -1,2 2,2 C4,-4 2,-12 0,-20 Z' fill='@INK@'/>")
set(VELTRINO_ITEM_ICON_ItemBtn_StrobeLight "<path d='M4,-20 L-12,4 L-1,4 L-5,20 L12,-4 L1,-4 Z' fill='@INK@'/>")
set(VELTRINO_ITEM_ICON_ItemBtn_Synth
  "<path d='M-6,12 L-6,-14 L14,-18 L14,8' fill='none' stroke='@INK@' stroke-width='4' stroke-linejoin='round'/><circle cx='-10' cy='12' r='6' fill='@INK@'/><circle cx='10' cy='8' r='6' fill='@INK@'/>")
