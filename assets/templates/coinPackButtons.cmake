# The coins screen's buttons: a pill in the button's colour with a gold coin at the left, what it
# gives in white bold type and the price in a white tag at the right (the store sets the prices).
# Columns: name, width, height, caption, font size, price, gradient top, gradient bottom, lip.
set(VELTRINO_COIN_PACK_BUTTONS
  "coinsEarnFreeBtn,540,96,Earn free coins,36,FREE,#9BF28A,#1EA84A,#0E5A25"
  "coins100Btn,540,96,100 coins,40,$0.99,#FFE27A,#F0A818,#8A5200"
  "coins250Btn,540,96,250 coins,40,$1.99,#FFC36B,#F07A18,#8A3F08"
  "coins600Btn,540,96,600 coins,40,$3.99,#FF9DB4,#F0264F,#7A1030"
  "coins1000Btn,540,96,1000 coins,40,$5.99,#C9A8FF,#7B5CFF,#3A2486"
  "coins500Btn,440,84,500 coins,34,$1.99,#8CEBFF,#2F7BFF,#123F86")
