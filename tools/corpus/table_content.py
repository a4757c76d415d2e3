"""Made-up tables of the kinds that fill real pages: timetables,
shareholder lists, price lists, score sheets, month calendars and
statements; cells of digits, times, dates and two-character words."""

# Words per language: station-name characters, given-name characters,
# surnames, goods, subjects, weekday names and the tables' fixed labels.
WORDS = {
    "jpn": dict(
        place="東西南北山川田中本島津橋原野宮崎岡松井上下新大小高長浜名古屋京都神戸横須賀千葉浦和",
        given="一郎太子美恵和夫明正博隆幸雄直樹健",
        surnames="佐藤 鈴木 高橋 田中 伊藤 渡辺 山本 中村 小林 加藤 吉田 山田 佐々木 松本 井上 木村".split(),
        goods="大根 白菜 牛乳 卵 豆腐 納豆 玉葱 人参 胡瓜 茄子 鶏肉 豚肉 牛肉 鮭 鯖 醤油 味噌 砂糖 食塩 米 小麦粉 緑茶 珈琲 石鹸".split(),
        units="1個 1袋 1本 1パック 100g 500g 1kg 1L 10枚 1箱".split(),
        subjects="国語 数学 英語 理科 社会 音楽".split(),
        days="日 月 火 水 木 金 土".split(),
        company_suffix=["株式会社", "信託銀行株式会社（信託口）", "生命保険相互会社", "証券株式会社", "ホールディングス"],
        company_head=["日本", "東京", "関西", "第一", "三和", "中央", "北陸", "東洋", "太平洋", "みずほ"],
        labels=dict(timetable="時刻表", station="駅名", train="号", shareholders="大株主の状況",
                    name="株主名", shares="所有株式数（千株）", ratio="持株比率（%）", rank="順位",
                    prices="価格表", item="品名", unit="規格", price="単価（円）", qty="数量",
                    amount="金額（円）", scores="成績一覧表", student="氏名", total="合計", place="順位",
                    calendar="月", statement="損益計算書", account="科目", change="増減",
                    year="年度", note="注", pass_mark="レ", through="‖"),
        accounts="売上高 売上原価 売上総利益 販売費 営業利益 営業外収益 経常利益 特別利益 法人税等 当期純利益".split(),
    ),
    "chi_sim": dict(
        place="东西南北山川江河湖海安平宁阳州京沪杭苏广深汉长沙成都重庆天津石家庄郑洛",
        given="伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚",
        surnames="王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗".split(),
        goods="大米 面粉 鸡蛋 牛奶 猪肉 牛肉 鸡肉 白菜 萝卜 土豆 西红柿 黄瓜 苹果 香蕉 食盐 白糖 酱油 食醋 茶叶 肥皂 毛巾 电池".split(),
        units="500克 1千克 1升 1瓶 1袋 1盒 1个 10只 1箱 1包".split(),
        subjects="语文 数学 英语 物理 化学 历史".split(),
        days="日 一 二 三 四 五 六".split(),
        company_suffix=["有限公司", "股份有限公司", "投资管理有限公司", "集团有限公司", "证券投资基金"],
        company_head=["中国", "上海", "北京", "深圳", "华夏", "招商", "中信", "国泰", "南方", "广发"],
        labels=dict(timetable="列车时刻表", station="车站", train="次", shareholders="前十名股东持股情况",
                    name="股东名称", shares="持股数量（股）", ratio="持股比例（%）", rank="序号",
                    prices="价格表", item="品名", unit="规格", price="单价（元）", qty="数量",
                    amount="金额（元）", scores="成绩表", student="姓名", total="总分", place="名次",
                    calendar="月", statement="利润表", account="项目", change="增减",
                    year="年度", note="注", pass_mark="—", through="|"),
        accounts="营业收入 营业成本 税金及附加 销售费用 管理费用 财务费用 营业利润 利润总额 所得税 净利润".split(),
    ),
    "chi_tra": dict(
        place="東西南北山川江河湖海安平寧陽州臺中高雄新竹嘉義花蓮宜蘭桃園屏東彰化基隆",
        given="偉芳娜敏靜麗強磊軍洋勇豔傑娟濤明超秀霞志",
        surnames="陳 林 黃 張 李 王 吳 劉 蔡 楊 許 鄭 謝 郭 洪 曾 邱 廖 賴 周".split(),
        goods="白米 麵粉 雞蛋 牛奶 豬肉 牛肉 雞肉 白菜 蘿蔔 馬鈴薯 番茄 黃瓜 蘋果 香蕉 食鹽 白糖 醬油 食醋 茶葉 肥皂 毛巾 電池".split(),
        units="500公克 1公斤 1公升 1瓶 1袋 1盒 1個 10隻 1箱 1包".split(),
        subjects="國文 數學 英文 物理 化學 歷史".split(),
        days="日 一 二 三 四 五 六".split(),
        company_suffix=["股份有限公司", "有限公司", "投資股份有限公司", "銀行", "證券投資信託基金"],
        company_head=["中華", "臺灣", "國泰", "富邦", "台積", "聯華", "統一", "遠東", "新光", "華南"],
        labels=dict(timetable="列車時刻表", station="車站", train="次", shareholders="主要股東名單",
                    name="股東名稱", shares="持有股數（股）", ratio="持股比例（%）", rank="序號",
                    prices="價目表", item="品名", unit="規格", price="單價（元）", qty="數量",
                    amount="金額（元）", scores="成績表", student="姓名", total="總分", place="名次",
                    calendar="月", statement="損益表", account="項目", change="增減",
                    year="年度", note="註", pass_mark="—", through="|"),
        accounts="營業收入 營業成本 營業毛利 營業費用 營業利益 營業外收入 稅前淨利 所得稅 本期淨利 每股盈餘".split(),
    ),
}

def comma(n):
    return f"{n:,}"


def station(w, rng):
    return "".join(rng.choice(w["place"]) for _ in range(rng.choice((2, 2, 2, 3))))


def person(w, rng):
    return rng.choice(w["surnames"]) + "".join(rng.choice(w["given"]) for _ in range(rng.choice((1, 1, 2))))


def timetable(w, rng):
    trains = rng.randint(5, 9)
    names = [f"{rng.randrange(1, 99) * 2 + 1}{w['labels']['train']}" if rng.random() < 0.5
             else f"{rng.choice('GDKC')}{rng.randint(100, 9999)}" for _ in range(trains)]
    rows = [[w["labels"]["station"]] + names]
    starts = [rng.randint(5 * 60, 21 * 60) for _ in range(trains)]
    starts.sort()
    times = list(starts)
    for _ in range(rng.randint(8, 16)):
        row = [station(w, rng)]
        for t in range(trains):
            times[t] += rng.randint(3, 25)
            mark = rng.random()
            if mark < 0.12:
                row.append(w["labels"]["pass_mark"])
            elif mark < 0.16:
                row.append(w["labels"]["through"])
            else:
                row.append(f"{times[t] // 60 % 24}:{times[t] % 60:02d}")
        rows.append(row)
    return w["labels"]["timetable"], rows


def shareholders(w, rng):
    lab = w["labels"]
    rows = [[lab["rank"], lab["name"], lab["shares"], lab["ratio"]]]
    total = rng.randint(50, 900) * 10 ** rng.randint(5, 7)
    held = sorted((rng.randint(total // 200, total // 8) for _ in range(rng.randint(8, 12))), reverse=True)
    for i, h in enumerate(held, 1):
        name = (rng.choice(w["company_head"]) + rng.choice(w["company_suffix"])) if rng.random() < 0.7 \
            else person(w, rng)
        rows.append([str(i), name, comma(h), f"{100 * h / total:.2f}"])
    return lab["shareholders"], rows


def prices(w, rng):
    lab = w["labels"]
    rows = [[lab["item"], lab["unit"], lab["price"], lab["qty"], lab["amount"]]]
    for good in rng.sample(w["goods"], rng.randint(8, 14)):
        price, qty = rng.randint(3, 300) * rng.choice((1, 5, 10)), rng.randint(1, 24)
        rows.append([good, rng.choice(w["units"]), comma(price), str(qty), comma(price * qty)])
    return lab["prices"], rows


def scores(w, rng):
    lab = w["labels"]
    subjects = rng.sample(w["subjects"], rng.randint(3, 5))
    people = []
    for _ in range(rng.randint(8, 15)):
        marks = [rng.randint(38, 100) for _ in subjects]
        people.append([person(w, rng)] + [str(m) for m in marks] + [str(sum(marks))])
    people.sort(key=lambda r: -int(r[-1]))
    rows = [[lab["student"]] + subjects + [lab["total"], lab["place"]]]
    rows += [r + [str(i)] for i, r in enumerate(people, 1)]
    return lab["scores"], rows


def calendar(w, rng):
    month = rng.randint(1, 12)
    first = rng.randrange(7)
    days = 28 + rng.choice((0, 2, 3, 3))
    rows = [list(w["days"])]
    cells = [""] * first + [str(d) for d in range(1, days + 1)]
    cells += [""] * (-len(cells) % 7)
    rows += [cells[i:i + 7] for i in range(0, len(cells), 7)]
    return f"{rng.randint(2015, 2026)}年{month}{w['labels']['calendar']}", rows


def statement(w, rng):
    lab = w["labels"]
    year = rng.randint(2015, 2025)
    rows = [[lab["account"], f"{year}{lab['year']}", f"{year + 1}{lab['year']}", lab["change"]]]
    for account in w["accounts"][:rng.randint(6, len(w["accounts"]))]:
        a, b = rng.randint(-5000, 900000), rng.randint(-5000, 900000)
        rows.append([account, comma(a), comma(b), f"{b - a:+,}"])
    return lab["statement"], rows


MAKERS = {"timetable": timetable, "shareholders": shareholders, "prices": prices,
          "scores": scores, "calendar": calendar, "statement": statement}


def make_table(lang, rng, kind=None):
    """(title, rows) of a table of the kind, or of one chosen."""
    return MAKERS[kind or rng.choice(sorted(MAKERS))](WORDS[lang], rng)
