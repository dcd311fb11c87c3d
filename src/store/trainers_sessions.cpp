// Personal trainers on commission, and PT sessions with the trainer's cut fixed at booking.
#include "store/change_notes.h"
#include "store/gym_fit_db.h"
#include "store/money_audit.h"
#include "store/payment_audit_note.h"
#include "store/row_reading.h"
#include "common/text.h"

// Stores the personal trainers and books or updates their sessions. GetTrainer is the shared read:
// SaveTrainer takes the values before an edit from it, SavePTSession the name and commission that
// a booking copies into its own row. Both saves clear their outputs first, fold free text onto the
// canonical words, and write inside InOneTransaction together with the audit line, if there is one
// to write. A refused request returns false with the reason in error.
bool TGymFitDB::GetTrainer(int id, TTrainerRecord& trainer) {
  trainer = {};
  if (id < 1) return false;
  auto row = Prepared("SELECT * FROM trainers WHERE id = :id;");
  row->bind(":id", id);
  if (!row->executeStep()) return false;
  ReadTrainerRow(*row, trainer);
  return true;
}

// An id below 1 adds a trainer, any other id updates that row. The checks run before the
// transaction opens, so a refused trainer leaves trainer_id at 0 and touches no table.
bool TGymFitDB::SaveTrainer(const TTrainerRecord& trainer, int& trainer_id, std::string& error) {
  trainer_id = 0;
  error.clear();
  const std::string full_name = Trim(trainer.full_name);
  if (full_name.empty()) {
    error = "Trainer full name is required.";
    return false;
  }
  // The range is tested positively and then negated so that NaN, which fails both comparisons, is
  // refused too; 0 and 100 themselves pass.
  if (!(trainer.commission_pct >= 0 && trainer.commission_pct <= 100)) {
    error = "Trainer commission % must be between 0 and 100.";
    return false;
  }
  // This cleaned copy is both bound and compared for the audit. Retyping "yoga" for a trainer
  // already stored as "Yoga & Mobility" therefore counts as no change.
  const TTrainerRecord saved{trainer.id, full_name, Trim(trainer.phone), NormalizeSpecialty(trainer.specialty),
                             RoundMoney(trainer.commission_pct), trainer.active};
  const bool inserting = trainer.id < 1;
  return InOneTransaction([&] {
    TTrainerRecord before;
    // Must run before the UPDATE, or the old values would be gone and the audit would find no
    // differences. For a new trainer, before keeps its defaults.
    const bool existed = !inserting && GetTrainer(trainer.id, before);
    auto write = Prepared(inserting ? "INSERT INTO trainers (full_name, phone, specialty, commission_pct, active) "
                                      "VALUES (:fn, :ph, :sp, :cp, :ac);"
                                    : "UPDATE trainers SET full_name = :fn, phone = :ph, specialty = :sp, "
                                      "commission_pct = :cp, active = :ac WHERE id = :id;");
    write->bind(":fn", saved.full_name);
    write->bind(":ph", saved.phone);
    write->bind(":sp", saved.specialty);
    write->bind(":cp", saved.commission_pct);
    write->bind(":ac", saved.active ? 1 : 0);
    // Only the UPDATE text has an :id parameter; binding it on the INSERT would fail.
    if (!inserting) write->bind(":id", trainer.id);
    write->exec();
    // Read right after the write, before RecordAudit gets a chance to insert a row of its own.
    trainer_id = inserting ? LastInsertId() : trainer.id;

    // An id that matches no trainer changes nothing, and an unchanged trainer has nothing to tell.
    TChangeNotes changes(inserting ? TChangeNotes::TKind::NewRecord : TChangeNotes::TKind::Edit);
    changes.Text("full_name", before.full_name, saved.full_name);
    changes.Text("phone", before.phone, saved.phone);
    changes.Text("specialty", before.specialty, saved.specialty);
    changes.Number("commission_pct", before.commission_pct, saved.commission_pct);
    changes.Flag("active", before.active, saved.active);
    if ((inserting || existed) && !changes.Empty()) {
      RecordAudit(NAuditAction::kTrainerSave, "Trainer " + std::to_string(trainer_id) + " (" + saved.full_name + ")",
                  (inserting ? "New trainer: " : "") + changes.Joined());
    }
    return true;
  });
}

// A session_id of 1 or more updates that session, anything lower books a new one. Only a booking
// that is charged fills payment; after an update it stays cleared.
bool TGymFitDB::SavePTSession(const TPTSessionRequest& request, TPTSessionRecord& session, TPaymentRecord& payment,
                              std::string& error) {
  session = {};
  payment = {};
  error.clear();
  const std::string status = NormalizeSessionStatus(request.status);
  const std::string notes = Trim(request.notes);

  if (request.session_id >= 1) {
    // Later changes touch only the status and notes: trainer, client, date, fee and cut are fixed at
    // booking, and the booking's payment is left as it is.
    return InOneTransaction([&] {
      {
        auto row = Prepared("SELECT * FROM pt_sessions WHERE id = :id;");
        row->bind(":id", request.session_id);
        if (!row->executeStep()) {
          error = "PT session not found.";
          return false;
        }
        // Loads the whole row, so the caller and the audit line also get the fields that an update
        // leaves alone.
        ReadSessionRow(*row, session);
      }
      // Kept because the next line overwrites it. Scheduled to Cancelled is audited as a
      // cancellation; saving an already cancelled session again is not.
      const std::string status_before = session.status;
      session.status = status;
      // Blank notes keep the stored ones, so an update cannot erase them. The status, by contrast,
      // is replaced each time.
      if (!notes.empty()) session.notes = notes;
      auto update = Prepared("UPDATE pt_sessions SET status = :st, notes = :nt WHERE id = :id;");
      update->bind(":st", session.status);
      update->bind(":nt", session.notes);
      update->bind(":id", session.id);
      update->exec();
      // Cancelling through an update is a cancellation too (without a refund: the payment stays).
      if (status == "Cancelled" && status_before != "Cancelled") {
        RecordAudit(NAuditAction::kPTCancellation, SessionAuditSubject(session),
                    "status: " + status_before + " -> Cancelled; no refund");
      }
      return true;
    });
  }

  const std::string member_name = Trim(request.member_name);
  // A booking and its payment land together or not at all. Cancelled bookings are not charged.
  return InOneTransaction([&] {
    TTrainerRecord trainer;
    // The name and commission read here are copied into the session row, so a later SaveTrainer
    // does not alter sessions already booked.
    if (!GetTrainer(request.trainer_id, trainer)) {
      error = "Selected personal trainer was not found.";
      return false;
    }
    if (member_name.empty()) {
      error = "Member name is required for PT session booking.";
      return false;
    }
    if (!(request.fee > 0)) {
      error = "PT session fee must be greater than zero.";
      return false;
    }
    std::string session_date = Trim(request.session_date);
    // Anything too short for YYYY-MM-DD becomes today: "2025-3-9" has 8 characters and is
    // replaced, while "2025-03-09 18:00" is kept whole.
    if (session_date.size() < 10) session_date = TodayStr();
    const double fee = RoundMoney(request.fee);
    // The percentage is taken of the fee as requested, and only the result is rounded: 1999.99 at
    // 33% is 659.9967, stored as 660.00.
    const double cut = RoundMoney(request.fee * trainer.commission_pct / 100.0);

    {
      auto insert = Prepared(
          "INSERT INTO pt_sessions (trainer_id, trainer_name, member_name, session_date, fee, "
          "trainer_cut, status, notes) VALUES (:ti, :tn, :mn, :sd, :fe, :tc, :st, :nt);");
      insert->bind(":ti", trainer.id);
      insert->bind(":tn", trainer.full_name);
      insert->bind(":mn", member_name);
      insert->bind(":sd", session_date);
      insert->bind(":fe", fee);
      insert->bind(":tc", cut);
      insert->bind(":st", status);
      insert->bind(":nt", notes);
      insert->exec();
    }
    // The session id has to be picked up before the payment and link rows are written, since a
    // later insert on the connection can replace the last id.
    session = {LastInsertId(), trainer.id, trainer.full_name, member_name, session_date, fee, cut, status, notes};
    if (status != "Cancelled") {
      RecordPayment({0, "", member_name, "PT Session \xE2\x80\x94 " + trainer.full_name, "PT Session", request.fee,
                     request.payment_method, request.reference_no, "", NowStr()},
                    payment);
      // Remembered so that cancelling the session later can refund what the booking took.
      auto link = Prepared("INSERT INTO pt_session_payments (session_id, payment_id) VALUES (:si, :pi);");
      link->bind(":si", session.id);
      link->bind(":pi", payment.id);
      link->exec();
    }
    TGymSettings settings;
    GetSettings(settings);
    // Comes last because the note describes the recorded payment. A booking entered as Cancelled
    // skipped RecordPayment, so payment is still as cleared at the top and the line says "not
    // charged".
    RecordAudit(NAuditAction::kPTBooking, SessionAuditSubject(session),
                status + "; " + (payment.id > 0 ? PaymentAuditNote(payment, settings) : "not charged"));
    return true;
  });
}
