# The big phase captions: one word in heavy outlined type, each phase its own colour.
# Columns: name, width, height, text, font size, gradient top, gradient bottom, atlas (board when
# left out). The turn flow's banners and stage numerals are the same type at scale.
set(VELTRINO_CAPTIONS
  "watchText,232,78,WATCH,60,#8CEBFF,#2F7BFF"
  "recordText,296,85,RECORD,70,#FF9DB4,#F0264F"
  "playText,183,81,PLAY,66,#C6FF7A,#1FB85A"
  "whoopsText,470,120,WHOOPS!,100,#FFA45C,#E8452C"
  "hugeTextGreatBeat,680,140,GREAT BEAT!,96,#FFE27A,#FF7A1F,turnflow"
  "hugeText1,200,250,1,240,#8CEBFF,#2F7BFF,turnflow"
  "hugeText2,200,250,2,240,#C6FF7A,#1FB85A,turnflow"
  "hugeText3,200,250,3,240,#FFE27A,#FF7A1F,turnflow"
  "hugeText4,200,250,4,240,#FF9DB4,#F0264F,turnflow"
  "freeCoinsFullText,560,90,FREE COINS FULL!,52,#FFF3B0,#FFC629,coins"
  "playHeader,520,76,PLAY POWER-UPS,50,#C6FF7A,#1FB85A,turnflow"
  "recordHeader,600,76,RECORD POWER-UPS,50,#FF9DB4,#F0264F,turnflow"
  "hugeTextGameOver,660,150,GAME OVER,110,#FFA45C,#E8452C,turnflow"
  "hugeTextYouWon,620,150,YOU WON!,110,#FFF3B0,#FFC629,turnflow")
