// The routes about one member: the profile with its history, corrections to the details, the photo, and the
// members who already use a phone number.
import { apiUrl, getJson, postJson } from './client.js';

export const fetchMemberProfile = (memberId) => getJson('/api/member-profile', { member_id: memberId });
// body: member_id and only the fields that change; a field left out keeps its value.
export const updateMember = (body) => postJson('/api/member-update', body);
// photo: a data URI, or '' to remove the photo.
export const saveMemberPhoto = (memberId, photo) => postJson('/api/member-photo', { member_id: memberId, photo });
// An address the browser loads as an <img>; version changes it after the photo changed, so no copy the
// browser kept of the old one is shown.
export const memberPhotoUrl = (memberId, version = 0) =>
  apiUrl('/api/member-photo', { member_id: memberId, v: version || undefined });
export const fetchPhoneOwners = (phone) => getJson('/api/phone-owners', { phone });
