#!/usr/bin/env python3
"""Writes the physprops_*.json calculation cases: GOST 10679-76 runs (TCD, two analyses) that run
through to the physical properties page, with every expected text computed by
physprops_expected.py from the published rules and the seed tables.

    python3 tests/cases/tools/make_physprops_cases.py
"""
import json
import os

import physprops_expected as model

CASES = os.path.join(os.path.dirname(__file__), '..')

# Permissible discrepancy of two GOST 10679-76 analyses by mean mass %.
def limit(w):
    for bound, value in ((30, 0.7), (10, 0.5), (3, 0.3), (1, 0.15), (0.3, 0.07), (0.1, 0.025)):
        if w > bound:
            return value
    return -1


def single(peaks):
    return model.gost10679_76([peaks])


def check_no_method_findings(first, second):
    """The cases keep the method itself silent: every discrepancy within its limit."""
    a = {k: m for k, m, _ in single(first)}
    b = {k: m for k, m, _ in single(second)}
    for key in a:
        mean = (a[key] + b[key]) / 2
        assert abs(a[key] - b[key]) <= limit(mean), (key, a[key], b[key])


def make(file_name, title, first, second, settings, temperatures, conditions=(), extra=None):
    check_no_method_findings(first, second)
    found = model.gost10679_76([first, second])
    expected = model.expectations(found, settings, temperatures, [c['name'] for c in conditions])
    chromatograms = [
        {'file': 'C:\\lab\\lpg\\%s_%d.chr' % (file_name, n), 'role': 1, 'isCalibration': False,
         'peaks': [{'name': name, 'area': area} for name, area in peaks]}
        for n, peaks in enumerate((first, second), 1)]
    case = {
        'name': title,
        'settings': dict({'calc_type': 4, 'detect_type': 0}, **settings),
        'temperatures': temperatures,
        'chromatograms': chromatograms,
        'expect': {
            'valid': True,
            'rows': {k: {'massPercent': m, 'molPercent': x} for k, m, x in found},
            'messages': model.render_messages([], expected['warnings']),
            'pages': {'physprops': expected['rows']},
            'boxes': expected['boxes'],
        },
    }
    if conditions:
        case['conditions'] = list(conditions)
    if extra:
        case['expect'].update(extra)
    with open(os.path.join(CASES, file_name + '.json'), 'w', encoding='utf-8') as f:
        json.dump(case, f, ensure_ascii=False, indent=2)
        f.write('\n')
    print(file_name, json.dumps(expected['boxes'], ensure_ascii=False))


make('physprops_default_temperatures',
     'Physical properties: propane and butanes at the default temperatures',
     [('Пропан', 600.0), ('Изобутан', 250.0), ('н-Бутан', 150.0)],
     [('Пропан', 601.0), ('Изобутан', 250.5), ('н-Бутан', 149.5)],
     {}, {})

make('physprops_all_temperatures_gost_rounding',
     'Physical properties: every temperature ticked, GOST rounding, GOST R 52087-2018 by mass',
     [('Этан', 20.0), ('Этен', 8.0), ('Пропан', 450.0), ('Пропен', 120.0), ('Изобутан', 180.0),
      ('н-Бутан', 150.0), ('Бутен_1', 40.0), ('Изопентан', 30.0)],
     [('Этан', 20.1), ('Этен', 8.0), ('Пропан', 451.0), ('Пропен', 119.5), ('Изобутан', 180.5),
      ('н-Бутан', 149.0), ('Бутен_1', 40.2), ('Изопентан', 30.0)],
     {'roundGostPD': 1, 'lenround': 2, 'octGost': 1, 'octType': 0},
     {'T1': 15.0, 'T2': -22.5, 'C2': 1, 'T3': 27.5, 'C3': 1,
      'Temp1': 45.0, 'Temp2': -20.0, 'Chk2': 1, 'Temp3': -35.0, 'Chk3': 1, 'Temp4': 10.0,
      'Chk4': 1})

make('physprops_missing_data_and_conditions',
     'Physical properties: a component without fugacity data, a conditionally-constant alias, '
     'a pressure temperature above the tables',
     [('Пропан', 700.0), ('н-Бутан', 250.0), ('Изобутан', 40.0), ('2_Метилпентан', 10.0)],
     [('Пропан', 699.0), ('н-Бутан', 251.0), ('Изобутан', 40.0), ('2_Метилпентан', 10.0)],
     {'octGost': 2, 'octType': 1, 'lenround': 4},
     {'Temp2': 50.0, 'Chk2': 1, 'Chk3': 0, 'Chk4': 1},
     conditions=[{'name': 'изобутан', 'conc': 4.0, 'uncert': 0.1}])

make('physprops_integer_temperatures',
     'Physical properties: temperatures stored as whole numbers are the temperatures used',
     [('Пропан', 600.0), ('Изобутан', 250.0), ('н-Бутан', 150.0)],
     [('Пропан', 601.0), ('Изобутан', 250.5), ('н-Бутан', 149.5)],
     {},
     # Whole numbers on purpose: the profile holds them as integers, and a double read of them
     # must give them, not the defaults (20, 25, 45 and -20 °C).
     {'T1': 10, 'T2': -5, 'C2': 1, 'Temp1': 10, 'Temp2': 0, 'Chk2': 1})

make('physprops_not_computed_shows_dashes',
     'Physical properties: a density and a vapour pressure that cannot be computed show "-", '
     'not their markers, and no excess pressure is made of a pressure that is not there',
     [('Пропан', 600.0), ('Изобутан', 250.0), ('н-Бутан', 150.0)],
     [('Пропан', 601.0), ('Изобутан', 250.5), ('н-Бутан', 149.5)],
     {},
     # 60 °C is above both the density grid (50 °C) and the fugacity tables (45 °C).
     {'T1': 60.0, 'T2': 20.0, 'C2': 1, 'Temp1': 60.0, 'Temp2': -20.0, 'Chk2': 1})
