# The faces shown for an opponent without a picture, in the order the games list takes them.
# Columns: name, gradient top, gradient bottom.
set(VELTRINO_SMILEYS "squareSmileyOrange,#FFC36B,#F07A18" "squareSmileyBlue,#7FD8FF,#1E6FE0"
                     "squareSmileyRed,#FFA45C,#E8452C" "squareSmileyYellow,#FFF3B0,#FFC629")
