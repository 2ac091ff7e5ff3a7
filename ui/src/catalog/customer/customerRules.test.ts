import { describe, expect, it } from 'vitest';
import { isValidDocument, isValidEmail, isValidMobile, isValidName } from './customerRules';

describe('isValidDocument', () => {
  it.each([
    ['52998224725', true],
    ['529.982.247-25', true],
    ['52998224724', false], // second check digit wrong
    ['52998224715', false], // first check digit wrong
    ['11111111111', false], // one repeated digit, though the check digits fit
    ['00000000000', false],
    ['04252011000110', true],
    ['04.252.011/0001-10', true],
    ['04252011000111', false],
    ['04252011000100', false],
    ['11111111111111', false],
    ['5299822472', false], // ten digits
    ['529982247250', false], // twelve digits
    ['', false],
  ])('%s is %s', (document, valid) => {
    expect(isValidDocument(document)).toBe(valid);
  });
});

describe('isValidName', () => {
  it.each([
    ['Maria Silva', true],
    ['  Maria da Silva  ', true],
    ['Maria', false],
    ['Maria  Silva', false],
    ['', false],
  ])('%j is %s', (name, valid) => expect(isValidName(name)).toBe(valid));
});

describe('isValidMobile', () => {
  it.each([
    ['(11) 98765-4321', true],
    ['1187654321', true],
    ['118765432', false],
    ['119876543210', false],
  ])('%j is %s', (mobile, valid) => expect(isValidMobile(mobile)).toBe(valid));
});

describe('isValidEmail', () => {
  it.each([
    ['maria@exemplo.com.br', true],
    ['maria@exemplo', false],
    ['maria silva@exemplo.com', false],
    ['@exemplo.com', false],
    ['maria@@exemplo.com', false],
  ])('%j is %s', (email, valid) => expect(isValidEmail(email)).toBe(valid));
});
