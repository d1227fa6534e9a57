# The sixteen pads: one hue each, sweeping round the colour wheel from pad 1 to pad 16, so the
# board reads as a rainbow. Columns: light, body, dark, lip.
set(VELTRINO_PAD_COLOURS
  "#68C5F3,#25A4E4,#166C98,#11455F"
  "#6890F3,#255DE4,#163C98,#11285F"
  "#7468F3,#3525E4,#211698,#17115F"
  "#A868F3,#7D25E4,#511698,#35115F"
  "#DC68F3,#C425E4,#821698,#52115F"
  "#F368D6,#E425BC,#98167D,#5F114F"
  "#F368A2,#E42575,#98164C,#5F1132"
  "#F3686E,#E4252D,#98161B,#5F1114"
  "#F39668,#E46525,#984116,#5F2B11"
  "#F3CA68,#E4AC25,#987216,#5F4811"
  "#E7F368,#D4E425,#8D9816,#595F11"
  "#B3F368,#8DE425,#5C9816,#3B5F11"
  "#7FF368,#45E425,#2B9816,#1E5F11"
  "#68F385,#25E44D,#169831,#115F21"
  "#68F3B9,#25E495,#169862,#115F3F"
  "#68F3ED,#25E4DC,#169892,#115F5C")

# Every pad also carries a mark, so players who cannot tell the colours apart can tell the pads:
# the row picks the shape, the column how many.
set(VELTRINO_PAD_SHAPES
  "<circle r='7'/>"
  "<path d='M0,-8 L8,6 L-8,6 Z'/>"
  "<path d='M0,-9 L9,0 L0,9 L-9,0 Z'/>"
  "<rect x='-7' y='-7' width='14' height='14' rx='2'/>")
set(VELTRINO_PAD_MARK_SPOTS
  "0,0"
  "-12,0 12,0"
  "-13,8 13,8 0,-12"
  "-12,-12 12,-12 -12,12 12,12")
