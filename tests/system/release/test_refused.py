def test_test_refused(): pass
