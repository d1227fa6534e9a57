# The lobby's pill buttons: dark rim, a glossy body in the button's colour, a lip below and the
# caption in white bold type. Columns: name, width, height, caption, font size, gradient top,
# gradient bottom, lip. Blue leads on, green confirms, violet is Facebook, orange goes back.
set(VELTRINO_PILL_BUTTONS
  "facebookConnectBtn,520,103,Connect with Facebook,36,#8E9BFF,#3B4FD8,#1F2A7A"
  "emailBtn,520,103,Play with e-mail,36,#7FD8FF,#1E6FE0,#123F86"
  "logoBackBtn,200,80,‹ Back,32,#FFC36B,#F07A18,#8A3F08"
  "createAccountSmallBtn,400,95,Create account,34,#9BF28A,#1EA84A,#0E5A25"
  "SignInBtn,400,95,Sign in,34,#9BF28A,#1EA84A,#0E5A25"
  "ExistingUserLoginBtn,520,90,I already have an account,30,#7FD8FF,#1E6FE0,#123F86"
  "createAccountBtn,520,90,Make a new account,30,#7FD8FF,#1E6FE0,#123F86"
  "newGameBtn,330,95,New game,36,#9BF28A,#1EA84A,#0E5A25"
  "settingsBtn,330,95,Settings,36,#7FD8FF,#1E6FE0,#123F86"
  "faceBookBtn,200,70,Facebook,26,#8E9BFF,#3B4FD8,#1F2A7A"
  "twitterBtn,200,70,Twitter,26,#8CEBFF,#2F9BE0,#125A86"
  "claimPrizeBtn,180,64,Claim prize!,24,#FFF3B0,#FFC629,#C77A00"
  "yourTurnBtn,180,64,Your turn,24,#9BF28A,#1EA84A,#0E5A25"
  "theirTurnBtn,180,64,Their turn,24,#7FD8FF,#1E6FE0,#123F86"
  "youWonBtn,180,64,You won,24,#FFC36B,#F07A18,#8A3F08"
  "youLostBtn,180,64,You lost,24,#CFCFD8,#8A8A9C,#4A4A5C"
  "changeUsernameBtn,300,85,Change,32,#9BF28A,#1EA84A,#0E5A25"
  "moreFreeAppsBtn,240,70,More apps,26,#FFC36B,#F07A18,#8A3F08"
  "logoutFacebookBtn,420,85,Log out of Facebook,30,#8E9BFF,#3B4FD8,#1F2A7A"
  "findFacebookFriendsBtn,560,110,Facebook friends,38,#8E9BFF,#3B4FD8,#1F2A7A"
  "searchByUsernameBtn,560,110,Search by username,38,#7FD8FF,#1E6FE0,#123F86"
  "findRandomOpponentBtn,560,110,Random opponent,38,#9BF28A,#1EA84A,#0E5A25"
  "inviteByEmailBtn,560,110,Invite by e-mail,38,#FFC36B,#F07A18,#8A3F08"
  "completeTurnBtn,520,103,Back to my games,36,#9BF28A,#1EA84A,#0E5A25"
  "continueBtn,400,103,Continue,38,#9BF28A,#1EA84A,#0E5A25")
