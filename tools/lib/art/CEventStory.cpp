/*
 * Holds the script of the stage events as data. MakeStages fills a vector of Stage records in play
 * order, each with its stage index, animation number, chapter label, title, and opening and
 * closing dialogue pages. Stages hands out one shared copy, built on first use. SpeakerName maps a
 * page's speaker value to the name the dialogue frame shows. Nothing is read from outside, so
 * changing the story means editing the initialiser lists here.
 */
#include "tools/lib/art/CEventStory.h"

namespace {

using Story = CEventStory;

// Records come out in push order, and that is the order Stages returns. The vector position is not
// the stage index: stageIndex runs 0 to 12 for the first thirteen records, then 19 to 22 for the
// last four. So position 13 holds stage 19, and a lookup by stage must search stageIndex rather
// than subscript.
std::vector<Story::Stage> MakeStages()
{
    std::vector<Story::Stage> v;
    // Aggregate order follows Stage: stageIndex, anim, chapter label, title, opening pages,
    // closing pages. A page's speaker indexes SpeakerName's table, so it must lie in 0 to SPEAKERS
    // - 1 or its name comes back empty.
    v.push_back({0,
                 2,
                 "1장 - 1",
                 "항구 뒷골목",
                 {{Story::BRASK, "항구 뒷골목이 칼잡이 패거리 손에 넘어갔다고? 오늘 밤 안에 되찾는다."},
                  {Story::VELMARON, "서두르지 마, 브라스크. 녀석들 뒤에 누가 있는지부터 알아내야 해."},
                  {Story::BRASK, "그럼 하나씩 붙잡고 물어보면 되겠군!"}},
                 {{Story::BRASK, "시시하군. 이게 전부인가?"},
                  {Story::VELMARON, "쓰러진 녀석이 '펠바드룬'이라는 이름을 흘렸어. 부둣가 창고의 주인이래."},
                  {Story::BRASK, "좋아, 다음은 그 녀석이다."}}});
    v.push_back({1,
                 3,
                 "1장 - 2",
                 "부둣가 창고",
                 {{Story::VELMARON, "창고 안에서 기계 소리가 들려. 밀수품을 옮기는 모양이야."},
                  {Story::BRASK, "문을 부수고 들어가자."},
                  {Story::PELVADRUN, "내 창고에 발을 들인 놈들이 누구냐! 부두의 주인은 이 펠바드룬이다!"}},
                 {{Story::BRASK, "부두의 주인치고는 주먹이 가볍군."},
                  {Story::PELVADRUN, "크윽... 나는 심부름꾼일 뿐이다..."},
                  {Story::VELMARON, "누가 시켰지? 말해!"},
                  {Story::PELVADRUN, "시장 너머의... 오르다벤크에게 물어봐라..."}}});
    v.push_back({2,
                 4,
                 "2장 - 1",
                 "새벽 시장",
                 {{Story::BRASK, "새벽 시장인데 상인이 하나도 없군."},
                  {Story::VELMARON, "도복 차림의 패거리가 길을 막고 있어."},
                  {Story::BRASK, "상인들을 쫓아낸 게 저 녀석들이군."},
                  {Story::VELMARON, "오르다벤크의 부하들이야. 조심해."}},
                 {{Story::BRASK, "시장이 조용해졌군."},
                  {Story::VELMARON, "상인들이 하나둘 돌아오고 있어."},
                  {Story::BRASK, "오르다벤크는 어디 숨었지?"},
                  {Story::VELMARON, "시장 끝의 낡은 극장이래."}}});
    v.push_back({3,
                 5,
                 "2장 - 2",
                 "낡은 극장",
                 {{Story::BRASK, "막이 내린 지 오래된 극장이군."},
                  {Story::VELMARON, "무대 위에 누군가 서 있어."},
                  {Story::ORDAVENK, "관객은 필요 없다. 오늘의 공연은 너희의 패배다!"}},
                 {{Story::BRASK, "공연은 끝났다, 오르다벤크."},
                  {Story::ORDAVENK, "이 거리를 노리는 건 나만이 아니다..."},
                  {Story::BRASK, "그게 누구지?"},
                  {Story::ORDAVENK, "드라비크... 철길 너머의 공장을 찾아가 봐라."},
                  {Story::VELMARON, "갈수록 큰 놈이 나오는군."}}});
    v.push_back({4,
                 6,
                 "3장 - 1",
                 "철길 건널목",
                 {{Story::BRASK, "철길을 따라가면 공장이 나온다."},
                  {Story::VELMARON, "건널목마다 건달들이 지키고 서 있어."},
                  {Story::BRASK, "그럼 건널목마다 인사하고 지나가지."}},
                 {{Story::BRASK, "이 녀석들, 공장에서 품삯을 받고 있었어."},
                  {Story::VELMARON, "누군가 온 동네 패거리를 사들이고 있는 거야."},
                  {Story::NARRATOR, "그 무렵, 공장 굴뚝에서 검은 연기가 피어올랐다."},
                  {Story::BRASK, "저 연기... 드라비크가 기다리고 있군."},
                  {Story::VELMARON, "가자. 오늘 밤 안에 끝내야 해."}}});
    v.push_back({5,
                 7,
                 "3장 - 2",
                 "검은 공장",
                 {{Story::BRASK, "기계가 멈추지 않는 공장이라..."},
                  {Story::VELMARON, "안쪽에서 누군가 우리를 지켜보고 있어."},
                  {Story::BRASK, "숨어 있지 말고 나와라!"}},
                 {{Story::DRAVIK, "내 공장을... 이렇게 쉽게..."},
                  {Story::BRASK, "네 뒤에 있는 게 누구인지 말해."},
                  {Story::DRAVIK, "테살로 님은 강변 호텔에 계신다. 너희는 못 이긴다."},
                  {Story::VELMARON, "호텔이라. 이번엔 정장이라도 입어야 하나?"}}});
    v.push_back({6,
                 8,
                 "4장 - 1",
                 "강변 다리",
                 {{Story::VELMARON, "다리를 건너면 테살로의 호텔이야."},
                  {Story::BRASK, "다리 위에 패거리가 줄지어 서 있군."},
                  {Story::VELMARON, "우리를 기다린 거야. 소문이 빠르네."},
                  {Story::BRASK, "환영 인사는 주먹으로 받아 주지."}},
                 {{Story::VELMARON, "다리는 건넜어."},
                  {Story::BRASK, "호텔 불빛이 보인다."},
                  {Story::VELMARON, "꼭대기 층에 테살로가 있을 거야."}}});
    v.push_back({7,
                 9,
                 "4장 - 2",
                 "강변 호텔",
                 {{Story::TESSALO, "예약도 없이 찾아온 손님들이군."},
                  {Story::BRASK, "방은 필요 없어. 너만 있으면 돼."},
                  {Story::TESSALO, "무례한 손님은 창밖으로 내보내 드리지."},
                  {Story::VELMARON, "그 말, 그대로 돌려주지!"}},
                 {{Story::TESSALO, "이럴 수가... 내 호텔이..."},
                  {Story::VELMARON, "너희를 움직이는 게 누구야?"},
                  {Story::BRASK, "말하지 않으면 한 대 더다."},
                  {Story::TESSALO, "토스카렐... 지하철 종점의 토스카렐이다..."}}});
    v.push_back({8,
                 10,
                 "5장 - 1",
                 "지하철 역",
                 {{Story::BRASK, "막차가 끊긴 역은 조용하군."},
                  {Story::VELMARON, "조용하지 않아. 선로 쪽에서 발소리가 들려."},
                  {Story::BRASK, "계단 위에서도 내려온다."},
                  {Story::VELMARON, "등은 내가 맡을게, 브라스크."}},
                 {{Story::VELMARON, "남은 녀석들이 종점 쪽으로 도망쳤어."},
                  {Story::BRASK, "쫓아가자. 토스카렐이 거기 있다."},
                  {Story::VELMARON, "선로 위니까 발밑을 조심해."}}});
    v.push_back({9,
                 11,
                 "5장 - 2",
                 "지하철 종점",
                 {{Story::TOSKAREL, "종점까지 오다니, 길을 잃은 모양이군."},
                  {Story::BRASK, "길은 잘 찾아왔어. 네가 종점이다."},
                  {Story::TOSKAREL, "이 터널에서는 아무도 나가지 못한다."},
                  {Story::VELMARON, "그럼 우리가 처음이 되겠네."}},
                 {{Story::BRASK, "터널 밖 공기가 그립군."},
                  {Story::TOSKAREL, "코린을... 코린을 이길 수는 없다..."},
                  {Story::TOSKAREL, "그는 구시가의 성당에서 모든 걸 지켜본다..."},
                  {Story::VELMARON, "성당이라. 조용히 끝나지는 않겠어."}}});
    v.push_back({10,
                 12,
                 "6장 - 1",
                 "구시가 골목",
                 {{Story::VELMARON, "구시가는 길이 미로 같아."},
                  {Story::BRASK, "길을 잃으면 싸우면서 찾으면 되지."},
                  {Story::VELMARON, "그게 네 방식이지."},
                  {Story::BRASK, "지금까지 잘 통했잖아."}},
                 {{Story::BRASK, "성당 종탑이 보인다."},
                  {Story::VELMARON, "종소리가 울리고 있어. 우리를 부르는 것 같아."},
                  {Story::BRASK, "초대를 받았으면 가 줘야지."},
                  {Story::VELMARON, "코린의 함정일지도 몰라."}}});
    v.push_back({11,
                 13,
                 "6장 - 2",
                 "버려진 성당",
                 {{Story::KORRIN, "종소리를 듣고 왔나. 어리석은 자들이여."},
                  {Story::BRASK, "설교는 사양이다."},
                  {Story::VELMARON, "네 위에 또 누가 있지?"},
                  {Story::KORRIN, "알고 싶다면 나를 넘어서 보아라."}},
                 {{Story::KORRIN, "퀜 님의 계획은... 이미 시작되었다..."},
                  {Story::VELMARON, "퀜? 처음 듣는 이름이야."},
                  {Story::BRASK, "어디에 있든 찾아낸다."},
                  {Story::KORRIN, "시청 옥상... 도시의 꼭대기에서 기다리신다..."}}});
    // The anim numbers climb by one per stage from 2 to 13, then jump to 15 here. The header names
    // 14 as the dialogue frame's animation, and no stage uses it.
    v.push_back({12,
                 15,
                 "7장",
                 "시청 옥상",
                 {{Story::QUEN, "여기까지 올라오다니, 칭찬해 주지."},
                  {Story::VELMARON, "네가 이 도시의 패거리를 모두 사들였구나."},
                  {Story::BRASK, "장사는 끝났다, 퀜."},
                  {Story::QUEN, "도시는 힘 있는 자의 것이다. 증명해 보아라!"}},
                 {{Story::QUEN, "이 도시를... 너희 같은 애송이들에게..."},
                  {Story::VELMARON, "끝났어. 도시는 여기 사는 사람들의 거야."},
                  {Story::BRASK, "해가 뜨는군."},
                  {Story::VELMARON, "그런데 쓰러진 두목들이 다시 모이고 있다는 소문이 있어."},
                  {Story::BRASK, "몇 번이고 상대해 주지."}}});
    // These three stages each open with two returning bosses and have an empty closing list. Code
    // that shows closing pages must therefore accept zero of them.
    v.push_back(
        {19,
         16,
         "8장 - 1",
         "복수의 부두",
         {{Story::PELVADRUN, "부두에서 진 빚, 오늘 갚아 주마!"}, {Story::ORDAVENK, "이번 무대는 둘이서 꾸민다!"}},
         {}});
    v.push_back({20,
                 17,
                 "8장 - 2",
                 "불타는 공장",
                 {{Story::DRAVIK, "공장도 호텔도 잃었다. 남은 건 주먹뿐이다!"},
                  {Story::TESSALO, "이번에는 예의 따위 차리지 않겠다."}},
                 {}});
    v.push_back({21,
                 18,
                 "8장 - 3",
                 "어둠의 종탑",
                 {{Story::TOSKAREL, "터널에서 못 끝낸 승부다."},
                  {Story::KORRIN, "종이 다시 울릴 때, 너희는 쓰러져 있을 것이다."}},
                 {}});
    // The final stage's opening is spoken only by the two leads, against each other. Its closing
    // is a single NARRATOR page.
    v.push_back({22,
                 19,
                 "9장",
                 "마지막 승부",
                 {{Story::VELMARON, "패거리는 모두 사라졌어. 이제 남은 건 우리 둘뿐이야."},
                  {Story::BRASK, "언젠가 이렇게 될 줄 알았다, 벨마론."},
                  {Story::VELMARON, "이 도시에서 누가 제일 센지, 여기서 정하자."},
                  {Story::BRASK, "원망하지 마라. 전력으로 간다!"}},
                 {{Story::NARRATOR, "동이 틀 무렵, 두 사람은 옥상에 나란히 앉아 웃고 있었다."}}});
    return v;
}

}  // namespace

// Returns a reference to a function-local static filled by MakeStages on the first call; later
// calls reuse it. C++11 runs that initialisation once even with concurrent callers. The reference
// stays valid until program end, and the records cannot be modified through it.
const std::vector<CEventStory::Stage>& CEventStory::Stages()
{
    static const std::vector<Stage> s_stages = MakeStages();
    return s_stages;
}

const char* CEventStory::SpeakerName(int speaker)
{
    // The table is indexed directly by the Speaker value, so it must hold exactly SPEAKERS names
    // in enum order. NARRATOR is 8 and QUEN is 9, so the narrator's label sits before the last
    // boss's name.
    static const char* const kNames[SPEAKERS] = {"브라스크", "벨마론",   "펠바드룬", "오르다벤크", "드라비크",
                                                 "테살로",   "토스카렐", "코린",     "해설",       "퀜"};
    // Out-of-range values such as -1 or SPEAKERS itself (10) get an empty string instead of a read
    // past the table. Every return is a string literal, so the pointer never dangles.
    return speaker >= 0 && speaker < SPEAKERS ? kNames[speaker] : "";
}
