# The round buttons beside the board (and the preparation screen's help button): dark rim, a glossy body in the button's colour
# and a white icon. Columns: name, gradient top, gradient bottom, lip. The icon is drawn
# round (0, 0) in a 60-unit box; rewind is the skip button turned half round.
set(VELTRINO_ROUND_BUTTONS "skipBtn,#7FD8FF,#1E6FE0,#123F86" "reRecordBtn,#FFC36B,#F07A18,#8A3F08"
                           "confirmBtn,#9BF28A,#1EA84A,#0E5A25" "itemHelpBtn,#FFC36B,#F07A18,#8A3F08")
set(VELTRINO_ROUND_BUTTON_ICON_skipBtn
  "<path stroke='none' d='M-24,-18 L-2,0 L-24,18 Z M-2,-18 L20,0 L-2,18 Z'/><rect stroke='none' x='20' y='-18' width='6' height='36' rx='2'/>")
set(VELTRINO_ROUND_BUTTON_ICON_reRecordBtn
  "<path fill='none' stroke-width='8' stroke-linecap='round' d='M-16,-12 A22,22 0 1 1 -20,10'/><path stroke='none' d='M-30,-24 L-8,-18 L-24,-2 Z'/>")
set(VELTRINO_ROUND_BUTTON_ICON_confirmBtn
  "<path fill='none' stroke-width='10' stroke-linecap='round' stroke-linejoin='round' d='M-20,0 L-6,14 L22,-14'/>")
set(VELTRINO_ROUND_BUTTON_ICON_itemHelpBtn
  "<text y='22' font-family='Roboto' font-weight='bold' font-size='64' text-anchor='middle' stroke='none'>?</text>")
