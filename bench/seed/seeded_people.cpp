/*
 * Makes up names, phone numbers and payment codes. Names and codes draw from the caller's
 * generator and advance it, so the order of calls shapes what follows; phone numbers depend on n
 * alone.
 */
#include "seeded_people.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<const char*, 48> kFirstNames{
    "Achieng", "Amina",  "Brian",   "Beatrice", "Collins", "Cynthia", "Daniel",  "Dorcas",  "Esther", "Eric",
    "Faith",   "Felix",  "George",  "Grace",    "Hassan",  "Halima",  "Ian",     "Irene",   "James",  "Janet",
    "Kevin",   "Joy",    "Lucy",    "Kelvin",   "Mary",    "Moses",   "Mercy",   "Nancy",   "Njoki",  "Otieno",
    "Peter",   "Purity", "Ruth",    "Samuel",   "Sharon",  "Stephen", "Tabitha", "Tom",     "Victor", "Wanjiku",
    "Winnie",  "Zawadi", "Dennis",  "Eunice",   "Gladys",  "Linda",   "Paul",    "Wycliffe"};

constexpr std::array<const char*, 48> kLastNames{
    "Otieno",   "Kamau",   "Njeri",    "Kiprop",  "Wambui",  "Mwangi",   "Ochieng",  "Wanjiru", "Kariuki",  "Mutua",
    "Omondi",   "Chebet",  "Kimani",   "Njoroge", "Akinyi",  "Mohamed",  "Odhiambo", "Korir",   "Mutai",    "Wafula",
    "Barasa",   "Nyambura", "Gitau",   "Kilonzo", "Muthoni", "Ndungu",   "Onyango",  "Rotich",  "Cheruiyot", "Wekesa",
    "Atieno",   "Kibet",   "Maina",    "Nduta",   "Owino",   "Waweru",   "Langat",   "Mbugua",  "Achola",   "Kosgei",
    "Musyoka",  "Nyaga",   "Oduya",    "Juma",    "Wairimu", "Kirui",    "Mugo",     "Adhiambo"};

template <typename Names>
const char* Pick(const Names& names, std::mt19937& random) {
  // Both bounds are inclusive, hence size() - 1; an empty list would wrap it to a huge index.
  std::uniform_int_distribution<size_t> index(0, names.size() - 1);
  return names[index(random)];
}

}  // namespace

std::string RandomPersonName(std::mt19937& random) {
  // Separate statements fix the order of the two draws, which operands of one + expression would
  // not.
  std::string name = Pick(kFirstNames, random);
  name += ' ';
  name += Pick(kLastNames, random);
  return name;
}

// For n = 1, 7919 + 21436587 = 21444506 gives "0721444506". The widening matters: with a 32-bit
// int the product would overflow above n = 271181.
std::string SeededPhone(int n) {
  // Multiplying by a number prime to 10^8 walks every eight-digit ending once, in no visible order.
  const long long ending = (static_cast<long long>(n) * 7919 + 21436587) % 100000000;
  char phone[16];
  std::snprintf(phone, sizeof phone, "07%08lld", ending);
  return phone;
}

std::string RandomMpesaCode(std::mt19937& random) {
  static const char kSymbols[] = "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789";
  // sizeof counts the closing zero byte: 34 symbols make 35, so the last index is 33.
  std::uniform_int_distribution<size_t> symbol(0, sizeof kSymbols - 2);
  std::string code(10, ' ');
  for (char& c : code) c = kSymbols[symbol(random)];
  return code;
}
