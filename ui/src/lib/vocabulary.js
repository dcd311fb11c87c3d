// The club's fixed words, as the server stores them: the choices the forms offer.
export const PAYMENT_METHODS = ['M-Pesa', 'Cash', 'Card', 'Bank'];
// What every payment form starts on. Most of the club's takings come by M-Pesa, and the membership, renewal
// and PT routes already assume it when no method is sent.
export const DEFAULT_PAYMENT_METHOD = 'M-Pesa';
export const PLAN_CATEGORIES = ['Membership', 'Day Pass', 'PT Package', 'Supplement'];
export const SPECIALTIES = ['Strength & Conditioning', 'HIIT & Boxing', 'Yoga & Mobility', 'Weight Loss'];
export const MEMBER_STATUSES = ['Active', 'Expiring', 'Expired', 'Frozen'];
export const SESSION_STATUSES = ['Scheduled', 'Completed', 'Cancelled'];
export const REPORT_KINDS = [
  { id: 'expiring', label: 'Expiring & expired', icon: 'fa-hourglass-half', usesWindow: false },
  { id: 'attendance', label: 'Attendance', icon: 'fa-door-open', usesWindow: true },
  { id: 'trainers', label: 'Trainer commissions', icon: 'fa-dumbbell', usesWindow: true },
  { id: 'revenue', label: 'Revenue', icon: 'fa-sack-dollar', usesWindow: true },
];
export const PRESETS = [
  {
    id: 'neighborhood_gym_ke',
    name: 'Neighbourhood gym (KES)',
    blurb: 'Smart check-in, expiry alerts, personal training and a supplement counter. 5-day expiry alerts.',
    color: '#16a34a',
  },
  {
    id: 'premium_fitness_club_ke',
    name: 'Premium fitness club (KES)',
    blurb: 'Executive health club with NFC turnstile access, PT and sauna suite. 7-day expiry alerts.',
    color: '#15803d',
  },
  {
    id: 'global_studio_usd',
    name: 'Boutique studio (USD)',
    blurb: 'Recurring memberships, PT coaching and a nutrition bar, billed in US dollars. 7-day expiry alerts.',
    color: '#059669',
  },
];
// Items that carry stock and show it at the point of sale.
export const STOCKED_CATEGORY = 'Supplement';
export const LOW_STOCK_LEVEL = 5;
