# The big phase captions: one word in heavy outlined type, each phase its own colour.
# Columns: name, width, height, text, font size, gradient top, gradient bottom.
set(VELTRINO_CAPTIONS
  "watchText,232,78,WATCH,60,#8CEBFF,#2F7BFF"
  "recordText,296,85,RECORD,70,#FF9DB4,#F0264F"
  "playText,183,81,PLAY,66,#C6FF7A,#1FB85A"
  "whoopsText,470,120,WHOOPS!,100,#FFA45C,#E8452C")
